// Applying an EBP patch to a file in place: the IPS patch it holds, its metadata checked whole.
#pragma once

#include "engine/io/file_system.h"
#include "engine/apply_result.h"
#include "engine/texts/language.h"
#include "engine/texts/notices.h"
#include "engine/run/in_place_run.h"
#include "engine/run/progress_panel.h"

#include <string>

namespace ebp {

// ApplyIPS (engine/ips/apply_ips.h) for an EBP patch, with all its promises: the records end at
// the first "EOF", and what follows it (a length, metadata) is checked before anything is written.
ApplyResult ApplyEBP(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                     bool makeBackup, ProgressPanel& progressPanel, Language language, Notices* notices = nullptr);

// The checks of ApplyEBP alone, writing nothing, as CheckIPS is to ApplyIPS.
ApplyResult CheckEBP(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                     ProgressPanel& progressPanel, Language language, Notices* notices = nullptr);

// ApplyEBP (or, with checkOnly, CheckEBP) with the patch already open and both files found.
ApplyResult Apply(const InPlaceRun& run, bool checkOnly);

// Whether a patch that starts as IPS does is an EBP patch: one that ends in its metadata. Cheap
// for the IPS patches that do not: only their last bytes are read.
bool Claims(fileio::File& patch, std::int64_t patchLength);

} // namespace ebp
