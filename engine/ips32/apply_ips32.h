// Applying an IPS32 patch to a file in place.
#pragma once

#include "engine/io/file_system.h"
#include "engine/apply_result.h"
#include "engine/texts/language.h"
#include "engine/texts/notices.h"
#include "engine/run/in_place_run.h"
#include "engine/run/progress_panel.h"

#include <string>

namespace ips32 {

// ApplyIPS (engine/ips/apply_ips.h) for an IPS32 patch, with all its promises.
ApplyResult ApplyIPS32(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                       bool makeBackup, ProgressPanel& progressPanel, Language language, Notices* notices = nullptr);

// The checks of ApplyIPS32 alone, writing nothing, as CheckIPS is to ApplyIPS.
ApplyResult CheckIPS32(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                       ProgressPanel& progressPanel, Language language, Notices* notices = nullptr);

// ApplyIPS32 (or, with checkOnly, CheckIPS32) with the patch already open and both files found.
ApplyResult Apply(const InPlaceRun& run, bool checkOnly);

} // namespace ips32
