#include "engine/ips/apply_ips.h"

#include "engine/apply_texts.h"
#include "engine/io/file_routines.h"
#include "engine/ips/ips_format.h"
#include "engine/ips/patch_reader.h"
#include "engine/ips/patch_records.h"
#include "engine/io/replacing_file.h"
#include "engine/ips/target_window.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

constexpr std::string_view kBackupSuffix = ".bak";

// Writes every record into the target in file order, showing the position in the patch before
// each. The patch has passed validation, so a read that falls short now means it changed since.
ApplyResult WriteRecords(PatchReader& reader, TargetWindow& window, std::int64_t patchLength,
                         std::int64_t recordsEnd, ProgressPanel& progressPanel)
{
    reader.Rewind(ips::kHeaderSize);
    std::int64_t position = ips::kHeaderSize;
    while (position < recordsEnd) {
        progressPanel.SetProgress(position, patchLength);
        progressPanel.ProcessMessages();
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        if (ApplyResult failed = patchrecords::ReadRecordHead(reader, ips::kOffsetLimit, offset, size))
            return failed;
        if (size > 0) {
            unsigned char* place = window.Claim(offset, size);
            if (!place)
                return ApplyError{ApplyFailure::TargetWriting};
            if (reader.Read(place, size) != size)
                return ApplyError{ApplyFailure::DataShort};
            position += ips::kRecordHeaderSize + size;
        } else {
            std::uint32_t runLength = 0;
            unsigned char value = 0;
            if (ApplyResult failed = patchrecords::ReadRunTail(reader, runLength, value))
                return failed;
            if (runLength > 0) {
                unsigned char* place = window.Claim(offset, runLength);
                if (!place)
                    return ApplyError{ApplyFailure::TargetWriting};
                std::memset(place, value, runLength);
            }
            position += ips::kRunLengthRecordSize;
        }
    }
    if (!window.Flush())
        return ApplyError{ApplyFailure::TargetWriting};
    return std::nullopt;
}

// Replaces the backup with a copy of the target, taken from the open handle: the target stays
// locked from its check to the last write, so no other run can change it in between. The copy
// is in place and on the disk before this returns. A backup path that leads to the patch or the
// target itself is refused: the copy would take that file's name, and the patch would be lost or
// the records written into a file no name leads to.
ApplyResult MakeBackup(const std::string& targetPath, const fileio::File& patch, const fileio::File& target)
{
    const std::string backupPath = targetPath + std::string(kBackupSuffix);
    const std::optional<fileio::FileId> backupId = fileio::IdOf(backupPath);
    if (backupId && (backupId == patch.Id() || backupId == target.Id()))
        return ApplyError{ApplyFailure::BackupCreating};
    fileio::ReplacingFile backup(backupPath, target);
    if (!backup.IsOpen() || !target.CopyTo(backup.Contents()) || !backup.Commit())
        return ApplyError{ApplyFailure::BackupCreating};
    return std::nullopt;
}

// Whether a call stops once the patch has passed against the target, or goes on to apply it.
enum class Passes { CheckOnly, CheckAndApply };

// Every file this opens is closed when it returns.
ApplyResult Apply(const std::string& targetPath, const std::string& patchPath, bool makeBackup, Passes passes,
                  ProgressPanel& progressPanel)
{
    const bool targetExists = fileio::FileExists(targetPath);
    const bool patchExists = fileio::FileExists(patchPath);
    if (!targetExists && !patchExists)
        return ApplyError{ApplyFailure::BothMissing};
    if (!targetExists)
        return ApplyError{ApplyFailure::TargetMissing};
    if (!patchExists)
        return ApplyError{ApplyFailure::PatchMissing};

    fileio::File patch = fileio::File::Open(patchPath, fileio::Access::Read);
    if (!patch.IsOpen())
        return ApplyError{ApplyFailure::PatchOpening};
    const std::int64_t patchLength = patch.SeekEnd();
    if (patchLength < 0)
        return ApplyError{ApplyFailure::PatchOpening};
    // Read as well as written: records are applied through a window read from the target. A
    // check only reads it, and refuses a target that the apply could not open for writing.
    const bool applying = passes == Passes::CheckAndApply;
    if (!applying && !fileio::MayWrite(targetPath))
        return ApplyError{ApplyFailure::TargetOpening};
    fileio::File target =
        fileio::File::Open(targetPath, applying ? fileio::Access::ReadWrite : fileio::Access::Read);
    if (!target.IsOpen())
        return ApplyError{ApplyFailure::TargetOpening};
    const std::int64_t targetLength = target.SeekEnd();
    if (targetLength < 0)
        return ApplyError{ApplyFailure::TargetOpening};

    PatchReader reader(patch);
    if (ApplyResult failed = patchrecords::ReadHeader(reader))
        return failed;
    std::int64_t patchedLength = targetLength;
    patchrecords::Ending ending;
    if (ApplyResult failed =
            patchrecords::ReadRecords(reader, patchLength, patchedLength, ending, [](const patchrecords::Record&) {}))
        return failed;
    if (passes == Passes::CheckOnly)
        return std::nullopt;

    if (makeBackup) {
        if (ApplyResult failed = MakeBackup(targetPath, patch, target))
            return failed;
    }
    // Room for the growth is taken before the first write, so a full disk stops the call while
    // the target is still as it was. Only the growth: holes of a sparse target stay holes.
    if (patchedLength > targetLength && !target.Reserve(targetLength, patchedLength - targetLength)) {
        target.Truncate(targetLength);
        return ApplyError{ApplyFailure::TargetWriting};
    }

    TargetWindow window(target, targetLength);
    if (ApplyResult failed = WriteRecords(reader, window, patchLength, ending.recordsEnd, progressPanel))
        return failed;
    if (ending.truncation && *ending.truncation < patchedLength && !target.Truncate(*ending.truncation))
        return ApplyError{ApplyFailure::TargetWriting};
    if (!target.SyncData() || !target.Close())
        return ApplyError{ApplyFailure::TargetWriting};
    return std::nullopt;
}

} // namespace

ApplyResult ApplyIPS(const std::string& targetPath, const std::string& patchPath, bool makeBackup,
                     ProgressPanel& progressPanel, Language language)
{
    progressPanel.SetText(kCheckingText.In(language));
    progressPanel.ProcessMessages();
    const ApplyResult result = Apply(targetPath, patchPath, makeBackup, Passes::CheckAndApply, progressPanel);
    progressPanel.SetText("");
    return result;
}

ApplyResult CheckIPS(const std::string& targetPath, const std::string& patchPath, ProgressPanel& progressPanel,
                     Language language)
{
    progressPanel.SetText(kCheckingText.In(language));
    progressPanel.ProcessMessages();
    const ApplyResult result = Apply(targetPath, patchPath, false, Passes::CheckOnly, progressPanel);
    progressPanel.SetText("");
    return result;
}
