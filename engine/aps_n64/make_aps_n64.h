// Making an N64 APS patch from a changed file and its original.
#pragma once

#include "engine/io/file_system.h"
#include "engine/texts/language.h"
#include "engine/make_result.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"

#include <string>

// Writes to patchPath (a file there is replaced only once the new patch is whole) the N64 APS
// patch that turns originalPath into currentPath: the original cut or grown with zeros to the
// current file's size, then records of the bytes that differ from it (aps_n64::RecordWriter).
// When the original is an N64 image in the V64 or Z64 byte order, the patch is of the N64 type
// and names its image format, cartridge id, country code and CRC; else it is of the simple type.
// With a descriptionPath, that file's bytes (50 at most, else DescriptionTooLong) are the
// patch's description, padded with spaces; with "", it is all spaces. Both files are read in
// step a chunk at a time, so memory stays the same whatever their size; files of 4 GiB or more
// cannot be expressed (TooLargeForFormat). Returns nothing on success, else the failure
// (MessageOf gives its text); what else there is to tell goes to notices when given. Every exit
// leaves the panel empty and every handle closed.
MakeResult MakeApsN64(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                      const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                      const std::string& descriptionPath = "", Notices* notices = nullptr);
