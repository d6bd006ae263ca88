// Making a GBA APS patch from a changed file and its original.
#pragma once

#include "engine/io/file_system.h"
#include "engine/texts/language.h"
#include "engine/make_result.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"

#include <string>

// Writes to patchPath (a file there is replaced only once the new patch is whole) the GBA APS
// patch between originalPath (the file it is for) and currentPath (the file it makes): every
// 64 KiB block in which the two differ, each file read as zeros past its end, XORed, with both
// sides' CRC-16s. Both files are read in step a block at a time, so memory stays the same
// whatever their size; files of 4 GiB or more cannot be expressed (LengthCannotBeStored).
// Returns nothing on success, else the failure (MessageOf gives its text); what else there is
// to tell goes to notices when given. Every exit leaves the panel empty and every handle closed.
MakeResult MakeApsGba(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                      const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                      Notices* notices = nullptr);
