// Making an IPS32 patch from a changed file and its original.
#pragma once

#include "engine/io/file_system.h"
#include "engine/texts/language.h"
#include "engine/make_result.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"

#include <string>

namespace ips32 {

// MakeIPS (engine/ips/make_ips.h) with its default records, writing an IPS32 patch: changed bytes
// below 4 GiB (the limit of a 4-byte offset) rather than 16 MiB, and a current file shorter than
// the original given its length in 4 bytes. Beyond that it refuses as MakeIPS does at 16 MiB.
MakeResult MakeIPS32(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                     const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                     Notices* notices = nullptr);

} // namespace ips32
