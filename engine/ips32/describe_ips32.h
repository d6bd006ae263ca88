// What an IPS32 patch holds, read without a target.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/file_system.h"
#include "engine/ips/patch_records.h"
#include "engine/texts/language.h"
#include "engine/run/patch_info.h"

#include <cstdint>
#include <functional>

namespace ips32 {

// Reads the whole patch as ApplyIPS32 does, short of the target, into lines (the figures IPS's
// info shows); then, when eachRecord is given and the patch is sound, hands it every record in
// file order. Returns ApplyIPS32's failure for a patch it refuses.
ApplyResult Describe(fileio::File& patch, std::int64_t patchLength, Language language, InfoLines& lines,
                     const std::function<void(const ips::Record&)>& eachRecord = {});

} // namespace ips32
