#include "engine/run/backup_copy.h"

#include "engine/run/copy_progress.h"
#include "engine/io/side_names.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kOlderTail = ".older";

} // namespace

std::string BackupPathOf(const std::string& targetPath)
{
    return targetPath + ".bak";
}

BackupCopy::BackupCopy(fileio::FileSystem& files, const std::string& targetPath, const fileio::File& target,
                       std::span<const std::optional<fileio::FileId>> patches, ProgressPanel& panel)
    : files_(files), backupPath_(BackupPathOf(targetPath)),
      olderPath_(std::string(fileio::FolderPart(backupPath_)) + fileio::SideStem(backupPath_, kOlderTail.size())
                 + std::string(kOlderTail))
{
    const std::string& backupPath = backupPath_;
    // A run killed between setting the older backup aside and putting the new one in its place
    // left it under its side name: it is the backup until this run's takes over.
    if (fileio::IsRegularEntry(files, olderPath_) && !fileio::FileExists(files, backupPath))
        fileio::RenameOver(files, olderPath_, backupPath);
    // A link there is no harm, as it is replaced, unless it is the name of a patch or the
    // target itself.
    if (const std::optional<fileio::FileId> backupId =
            fileio::IsRegularEntry(files, backupPath) ? fileio::IdOf(files, backupPath) : std::nullopt;
        backupId && (backupId == target.Id() || std::ranges::find(patches, backupId) != patches.end())) {
        failure_ = ApplyError{ApplyFailure::BackupCreating};
        return;
    }
    fileio::ReplacingFile& copy = copy_.emplace(files, backupPath, target);
    if (!copy.IsOpen())
        failure_ = FileFailure(ApplyFailure::BackupCreating, copy.Cause());
    else if (!target.CopyTo(copy.Contents(), CopyProgress(panel)))
        failure_ = panel.Cancelled() ? ApplyError{ApplyFailure::Cancelled}
                                     : FileFailure(ApplyFailure::BackupCreating, target.Cause());
    else if (!copy.Contents().Sync())
        failure_ = FileFailure(ApplyFailure::BackupCreating, copy.Contents().Cause());
}

ApplyResult BackupCopy::Commit(Notices& notices)
{
    if (failure_)
        return failure_;
    // Only a regular file of that name is a backup; a link there is replaced, as before. One that
    // may not be written (Windows' read-only mark) is left where it is, for the rename over it to
    // refuse as it always has: set aside, it would lose its protection.
    olderAside_ = fileio::IsRegularEntry(files_, backupPath_) && fileio::MayWrite(files_, backupPath_)
        && fileio::RenameOver(files_, backupPath_, olderPath_);
    if (!copy_->Commit()) {
        if (!copy_->Renamed())
            return FileFailure(ApplyFailure::BackupCreating, copy_->Cause());
        notices.push_back(Notice::MayNotBeOnDisk);
    }
    return std::nullopt;
}

void BackupCopy::PatchedFileInPlace()
{
    if (std::exchange(olderAside_, false))
        fileio::RemoveFile(files_, olderPath_);
}

BackupCopy::~BackupCopy()
{
    if (olderAside_)
        fileio::RenameOver(files_, olderPath_, backupPath_);
}
