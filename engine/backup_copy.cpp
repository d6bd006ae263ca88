#include "engine/backup_copy.h"

#include "engine/io/replacing_file.h"

#include <optional>

std::string BackupPathOf(const std::string& targetPath)
{
    return targetPath + ".bak";
}

ApplyResult MakeBackupCopy(const std::string& targetPath, const fileio::File& patch, const fileio::File& target)
{
    const std::string backupPath = BackupPathOf(targetPath);
    const std::optional<fileio::FileId> backupId = fileio::IdOf(backupPath);
    if (backupId && (backupId == patch.Id() || backupId == target.Id()))
        return ApplyError{ApplyFailure::BackupCreating};
    fileio::ReplacingFile backup(backupPath, target);
    if (!backup.IsOpen() || !target.CopyTo(backup.Contents()) || !backup.Commit())
        return ApplyError{ApplyFailure::BackupCreating};
    return std::nullopt;
}
