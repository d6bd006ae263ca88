// What an EBP patch holds, read without a target: its records and its metadata.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/file_system.h"
#include "engine/ips/patch_records.h"
#include "engine/texts/language.h"
#include "engine/run/patch_info.h"

#include <cstdint>
#include <functional>

namespace ebp {

// Reads the whole patch as ApplyEBP does, short of the target, into lines: the records' figures,
// then every member of the metadata (title, author and description under labels of their own,
// any other under its key), or that it has none. Then, when eachRecord is given and the patch is
// sound, hands it every record in file order. Returns ApplyEBP's failure for a patch it refuses.
ApplyResult Describe(fileio::File& patch, std::int64_t patchLength, Language language, InfoLines& lines,
                     const std::function<void(const ips::Record&)>& eachRecord = {});

} // namespace ebp
