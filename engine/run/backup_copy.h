// The backup a patch run leaves when asked: the file as it was, beside it, under its path with
// ".bak" appended.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/file_routines.h"
#include "engine/io/replacing_file.h"
#include "engine/run/progress_panel.h"
#include "engine/texts/notices.h"

#include <optional>
#include <span>
#include <string>

std::string BackupPathOf(const std::string& targetPath);

// A copy of the file to patch that takes the place of its backup only once the patched file is
// sure to follow: a run that fails on the way, a full disk say, leaves the backup that stood
// there before it as it was. Between the two, the older backup waits under a side name
// (.torvex2-NAME.bak.older): a run killed there leaves it, never loses it.
class BackupCopy {
public:
    // Copies target, from its open handle, to a new file beside the backup path of targetPath
    // and flushes it to the disk; Failure() tells why that failed. The copy takes after the
    // target as a copy of it does (see fileio::ReplacingFile). The backup's name is replaced,
    // never a file a link there leads to; a backup path that names the target itself or one of
    // patches is refused: the copy would take that file's name. The copy reports to panel and
    // fails as cancelled when the user stops it.
    BackupCopy(fileio::FileSystem& files, const std::string& targetPath, const fileio::File& target,
               std::span<const std::optional<fileio::FileId>> patches, ProgressPanel& panel);

    const ApplyResult& Failure() const { return failure_; }

    // Puts the copy in place of the backup, the older one set aside. A backup in place whose
    // folder could not be flushed is a success, told in notices. Dropped without this, the copy
    // is removed.
    ApplyResult Commit(Notices& notices);

    // Tells that the patched file is in place: the older backup set aside goes. Dropped without
    // this after Commit(), the older backup takes its name back.
    void PatchedFileInPlace();

    BackupCopy(const BackupCopy&) = delete;
    BackupCopy& operator=(const BackupCopy&) = delete;
    ~BackupCopy();

private:
    fileio::FileSystem& files_;
    std::string backupPath_;
    std::string olderPath_;
    bool olderAside_ = false;
    std::optional<fileio::ReplacingFile> copy_;
    ApplyResult failure_;
};
