// The backup a patch run leaves when asked: the file as it was, beside it, under its path with
// ".bak" appended.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/file_routines.h"

#include <string>

std::string BackupPathOf(const std::string& targetPath);

// Replaces the backup of targetPath with a copy of target, taken from the open handle, in place
// and on the disk before this returns. A backup path that leads to the patch or to the target
// itself is refused: the copy would take that file's name.
ApplyResult MakeBackupCopy(const std::string& targetPath, const fileio::File& patch, const fileio::File& target);
