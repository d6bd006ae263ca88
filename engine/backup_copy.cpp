#include "engine/backup_copy.h"

#include "engine/io/replacing_file.h"

#include <optional>

std::string BackupPathOf(const std::string& targetPath)
{
    return targetPath + ".bak";
}

ApplyResult MakeBackupCopy(const std::string& targetPath, const fileio::File& patch, const fileio::File& target,
                           Notices& notices)
{
    const std::string backupPath = BackupPathOf(targetPath);
    // A link there is no harm, as it is replaced, unless it is the name of the patch or the
    // target itself.
    const std::optional<fileio::FileId> backupId =
        fileio::IsRegularEntry(backupPath) ? fileio::IdOf(backupPath) : std::nullopt;
    if (backupId && (backupId == patch.Id() || backupId == target.Id()))
        return ApplyError{ApplyFailure::BackupCreating};
    fileio::ReplacingFile backup(backupPath, target);
    if (!backup.IsOpen())
        return FileFailure(ApplyFailure::BackupCreating, backup.Cause());
    if (!target.CopyTo(backup.Contents()))
        return FileFailure(ApplyFailure::BackupCreating, target.Cause());
    if (!backup.Commit()) {
        if (!backup.Renamed())
            return FileFailure(ApplyFailure::BackupCreating, backup.Cause());
        notices.push_back(Notice::MayNotBeOnDisk);
    }
    return std::nullopt;
}
