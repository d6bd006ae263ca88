// Making a UPS patch from a changed file and its original.
#pragma once

#include "engine/io/file_system.h"
#include "engine/texts/language.h"
#include "engine/make_result.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"

#include <string>

// Writes to patchPath (a file there is replaced only once the new patch is whole) the UPS patch
// between originalPath (its input) and currentPath (its output): the two files XORed byte by
// byte, each read as zeros past its end, in hunks that a skip count places and a 0 byte ends.
// Both files are read in step, a chunk at a time, so memory stays the same whatever their size.
// Returns nothing on success, else the failure (MessageOf gives its text); what else there is to tell goes to
// notices when given. Every exit leaves the
// panel empty and every handle closed.
MakeResult MakeUPS(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                   const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                   Notices* notices = nullptr);
