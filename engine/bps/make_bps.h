// Making a BPS patch from a changed file and its original.
#pragma once

#include "engine/io/file_system.h"
#include "engine/texts/language.h"
#include "engine/make_result.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"

#include <string>

// Writes to patchPath (a file there is replaced only once the new patch is whole) the BPS patch
// that turns originalPath into currentPath: copies from anywhere in the original and from what
// the patch has already written, and the rest literally (see bps::EncodeDelta). Files of up to
// 128 MiB together are held in memory while they are compared; larger ones are read in pieces
// (bps::EncodeDeltaPaged), in some 400 MB whatever their size. With a metadataPath, that file's
// bytes are stored as the patch's metadata; with "", none is. Returns nothing on success, else
// the failure (MessageOf gives its text); what else there is to tell goes to notices when given.
// Every exit leaves the panel empty and every handle closed.
MakeResult MakeBPS(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                   const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                   const std::string& metadataPath = "", Notices* notices = nullptr);
