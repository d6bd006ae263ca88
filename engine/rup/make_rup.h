// Making a NINJA 2.0 patch of one file from a changed file and its original.
#pragma once

#include "engine/io/file_system.h"
#include "engine/texts/language.h"
#include "engine/make_result.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"

#include <string>

// Writes to patchPath (a file there is replaced only once the new patch is whole) the NINJA 2.0
// patch that turns originalPath into currentPath: one file, named by the original's file name,
// of ROM type raw, with both sizes and MD5s, an XOR record for each stretch of changed bytes
// the two files share, and the bytes past the shorter one's end as its overflow. With a
// metadataPath, that file's "Key: value" lines give the text fields (rup_metadata.h); with "",
// they stay empty. The files are read in step a chunk at a time, twice (their MD5s come first in
// the patch), so memory stays the same whatever their size. Returns nothing on success, else the
// failure (MessageOf gives its text); what else there is to tell goes to notices when given.
// Every exit leaves the panel empty and every handle closed.
MakeResult MakeRUP(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                   const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                   const std::string& metadataPath = "", Notices* notices = nullptr);
