// Making a PPF 3.0 patch from a changed file and its original.
#pragma once

#include "engine/io/file_system.h"
#include "engine/texts/language.h"
#include "engine/make_result.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"

#include <string>

namespace ppf {

// Writes to patchPath (a file there is replaced only once the new patch is whole) the PPF 3.0
// patch that turns originalPath into currentPath: records of the changed bytes with undo data,
// every byte past the original's end among them, and a validation block of the original's 1,024
// bytes at the image type's block offset when the original reaches that far. The image type is
// GI when originalPath ends in ".gi" (any letter case), else BIN. With a descriptionPath, the
// first 50 bytes of that file are the description; else it is empty. A current file shorter
// than the original cannot be expressed: CurrentShorter. Both files are read in step, a chunk at
// a time. Returns nothing on success, else the failure (MessageOf gives its text); what else
// there is to tell goes to notices when given. Every exit leaves the panel empty and every handle
// closed.
MakeResult MakePPF(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                   const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                   const std::string& descriptionPath = "", Notices* notices = nullptr);

} // namespace ppf
