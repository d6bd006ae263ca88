// What `info` shows of a TST1 patch.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/file_routines.h"
#include "engine/run/patch_info.h"
#include "engine/texts/language.h"

#include <cstdint>

namespace tst {

// The size of the file the patch makes, in language.
ApplyResult Describe(fileio::File& patch, std::int64_t patchLength, Language language, InfoLines& lines);

} // namespace tst
