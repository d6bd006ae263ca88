// Making an EBP patch: IPS records from a changed file and its original, and metadata after them.
#pragma once

#include "engine/io/file_system.h"
#include "engine/ips/make_ips.h"
#include "engine/texts/language.h"
#include "engine/make_result.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"

#include <string>

namespace ebp {

// MakeIPS (engine/ips/make_ips.h), with all its promises and options, writing an EBP patch: with
// a metadataPath, the JSON object that file holds (title, author, description, ...; at most
// kMetadataLimit bytes) follows the records and their length, written compact; with "", none
// does, and the patch is an IPS patch as MakeIPS writes it. A metadata file that cannot be read
// or is not one JSON object is refused before anything is written.
MakeResult MakeEBP(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                   const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                   const std::string& metadataPath = "", const MakeOptions& options = {}, Notices* notices = nullptr);

} // namespace ebp
