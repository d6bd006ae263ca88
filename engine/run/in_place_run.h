// One run of a patch that is written into the file in place (IPS and its kin), with the patch
// open: the room opens the file itself, as its undo journal needs.
#pragma once

#include "engine/io/file_routines.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"

#include <cstdint>
#include <string>

struct InPlaceRun {
    fileio::FileSystem& files;
    fileio::File& patch;
    std::int64_t patchLength;
    const std::string& targetPath;
    bool makeBackup; // a copy of the file at targetPath + ".bak" first
    ProgressPanel& panel;
    Notices& notices; // what the caller should be told besides the outcome
    // A record may start past the end of the file, the gap between filled with zeros.
    bool extend = false;
    // A check's: the file at targetPath, opened for reading by the caller, which reads it for
    // its own figures too; nullptr when the room is to open it.
    fileio::File* openTarget = nullptr;
};
