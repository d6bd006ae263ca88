// The backup a patch run leaves when asked: the file as it was, beside it, under its path with
// ".bak" appended.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/file_routines.h"
#include "engine/notices.h"

#include <string>

std::string BackupPathOf(const std::string& targetPath);

// Replaces the backup of targetPath with a copy of target, taken from the open handle, in place
// and on the disk before this returns; the copy takes after the target as a copy of it does (see
// fileio::ReplacingFile). The backup's name is replaced, never a file a link there leads to; a
// backup path that names the patch or the target itself is refused: the copy would take that
// file's name. A backup in place whose folder could not be flushed is a success, told in notices.
ApplyResult MakeBackupCopy(const std::string& targetPath, const fileio::File& patch, const fileio::File& target,
                           Notices& notices);
