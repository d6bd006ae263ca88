#include "apply_ips.h"

#include "file_routines.h"
#include "ips_format.h"
#include "language.h"
#include "patch_reader.h"
#include "replacing_file.h"
#include "target_window.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

enum class Failure {
    BothMissing,
    TargetMissing,
    PatchMissing,
    PatchOpening,
    TargetOpening,
    HeaderShort,
    HeaderWrong,
    OffsetShort,
    SizeShort,
    DataShort,
    RunLengthShort,
    RunValueShort,
    FooterShort,
    FooterWrong,
    BackupCreating,
    TargetWriting,
    OutOfRange,
};

// Indexed by Failure. The two English spellings of the structure message are each used where
// users have always seen them.
constexpr MessagePair kMessages[] = {
    {"Target file and IPS file not found", "ไม่พบทั้ง2แฟ้ม"},
    {"Target file not found", "ไม่พบแฟ้มที่จะถูกIPS"},
    {"IPS file not found", "ไม่พบตัว IPS"},
    {"IPS file opening error", "ไม่สามารถเปิดตัว IPS"},
    {"Target file opening error", "ไม่สามารถเปิดแฟ้มที่จะถูก IPS"},
    {"IPS file structure error", "โครงสร้างตัว IPS เสีย"},
    {"IPS header error", "ส่วนหัว IPS เสีย"},
    {"IPS file structture error", "โครงสร้างตัว IPS เสีย"},
    {"IPS file structure error", "โครงสร้างตัว IPS เสีย"},
    {"IPS file structture error", "โครงสร้างตัว IPS เสีย"},
    {"IPS file structture error", "โครงสร้างตัว IPS เสีย"},
    {"IPS file structture error", "โครงสร้างตัว IPS เสีย"},
    {"IPS file structture error", "โครงสร้างตัว IPS เสีย"},
    {"IPS footer error", "ส่วนท้าย IPS เสีย"},
    {"Backup file creating error", "ไม่สามารถสร้างแฟ้มสำรอง"},
    {"Target file writing error", "ไม่สามารถเขียนแฟ้มที่จะถูก IPS"},
    {"IPS points beyond the end of target file", "ตัว IPS ชี้ไปเกินสิ้นสุดแฟ้ม"},
};
static_assert(std::size(kMessages) == static_cast<std::size_t>(Failure::OutOfRange) + 1);

constexpr std::string_view kCheckingText = "Checking for error(s)...";
constexpr std::string_view kBackupSuffix = ".bak";

struct ApplyError {
    Failure failure;
    // The out-of-range message's numbers: the record's offset and the effective target length.
    std::int64_t offset = 0;
    std::int64_t effectiveLength = 0;
};

using Outcome = std::optional<ApplyError>; // nothing on success

std::string MessageOf(const ApplyError& error, const std::string& languageName)
{
    std::string message = kMessages[static_cast<std::size_t>(error.failure)].In(languageName);
    if (error.failure == Failure::OutOfRange)
        message += " (" + std::to_string(error.offset) + "-" + std::to_string(error.effectiveLength) + ")";
    return message;
}

// Reads a record's offset and size. An offset beyond effectiveLength is reported before a size
// field that falls short; both fields come from the buffer at once when it holds them.
Outcome ReadRecordHead(PatchReader& reader, std::int64_t effectiveLength, std::uint32_t& offset,
                       std::uint32_t& size)
{
    if (const unsigned char* head = reader.TakeBuffered(ips::kRecordHeaderSize)) {
        offset = BigEndianAt(head, ips::kOffsetSize);
        size = BigEndianAt(head + ips::kOffsetSize, ips::kSizeSize);
    } else {
        if (!reader.ReadNumberField(ips::kOffsetSize, offset))
            return ApplyError{Failure::OffsetShort};
        if (offset <= effectiveLength && !reader.ReadNumberField(ips::kSizeSize, size))
            return ApplyError{Failure::SizeShort};
    }
    if (offset > effectiveLength)
        return ApplyError{Failure::OutOfRange, offset, effectiveLength};
    return std::nullopt;
}

// Reads the run length and the value that follow the zero size of a run-length record.
Outcome ReadRunTail(PatchReader& reader, std::uint32_t& runLength, unsigned char& value)
{
    if (!reader.ReadNumberField(ips::kRunLengthSize, runLength))
        return ApplyError{Failure::RunLengthShort};
    if (reader.Read(&value, 1) != 1)
        return ApplyError{Failure::RunValueShort};
    return std::nullopt;
}

// The header has been read. Reads every record and the footer as the apply pass will, writing
// nothing, and grows effectiveLength to the length the target will have.
Outcome Validate(PatchReader& reader, std::int64_t patchLength, std::int64_t& effectiveLength)
{
    std::int64_t position = ips::kHeaderSize;
    while (position < patchLength - ips::kFooterSize) {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        if (Outcome failed = ReadRecordHead(reader, effectiveLength, offset, size))
            return failed;
        std::int64_t end = offset;
        if (size > 0) {
            if (reader.Skip(size) != size)
                return ApplyError{Failure::DataShort};
            end += size;
            position += ips::kRecordHeaderSize + size;
        } else {
            std::uint32_t runLength = 0;
            unsigned char value = 0;
            if (Outcome failed = ReadRunTail(reader, runLength, value))
                return failed;
            end += runLength;
            position += ips::kRunLengthRecordSize;
        }
        effectiveLength = std::max(effectiveLength, end);
    }
    char footer[ips::kFooterSize] = {};
    if (reader.Read(reinterpret_cast<unsigned char*>(footer), ips::kFooterSize) != ips::kFooterSize)
        return ApplyError{Failure::FooterShort};
    if (std::string_view(footer, sizeof footer) != ips::kFooter)
        return ApplyError{Failure::FooterWrong};
    return std::nullopt;
}

// Writes every record into the target in file order, showing the position in the patch before
// each. The patch has passed validation, so a read that falls short now means it changed since.
Outcome WriteRecords(PatchReader& reader, TargetWindow& window, std::int64_t patchLength,
                     ProgressPanel& progressPanel)
{
    reader.Rewind(ips::kHeaderSize);
    std::int64_t position = ips::kHeaderSize;
    while (position < patchLength - ips::kFooterSize) {
        progressPanel.SetProgress(position, patchLength);
        progressPanel.ProcessMessages();
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        if (Outcome failed = ReadRecordHead(reader, ips::kOffsetLimit, offset, size))
            return failed;
        if (size > 0) {
            unsigned char* place = window.Claim(offset, size);
            if (!place)
                return ApplyError{Failure::TargetWriting};
            if (reader.Read(place, size) != size)
                return ApplyError{Failure::DataShort};
            position += ips::kRecordHeaderSize + size;
        } else {
            std::uint32_t runLength = 0;
            unsigned char value = 0;
            if (Outcome failed = ReadRunTail(reader, runLength, value))
                return failed;
            if (runLength > 0) {
                unsigned char* place = window.Claim(offset, runLength);
                if (!place)
                    return ApplyError{Failure::TargetWriting};
                std::memset(place, value, runLength);
            }
            position += ips::kRunLengthRecordSize;
        }
    }
    if (!window.Flush())
        return ApplyError{Failure::TargetWriting};
    return std::nullopt;
}

// Replaces the backup with a copy of the target, taken from the open handle: the target stays
// locked from its check to the last write, so no other run can change it in between. The copy
// is in place and on the disk before this returns. A backup path that leads to the patch or the
// target itself is refused: the copy would take that file's name, and the patch would be lost or
// the records written into a file no name leads to.
Outcome MakeBackup(const std::string& targetPath, const fileio::File& patch, const fileio::File& target)
{
    const std::string backupPath = targetPath + std::string(kBackupSuffix);
    const std::optional<fileio::FileId> backupId = fileio::IdOf(backupPath);
    if (backupId && (backupId == patch.Id() || backupId == target.Id()))
        return ApplyError{Failure::BackupCreating};
    fileio::ReplacingFile backup(backupPath, target);
    if (!backup.IsOpen() || !target.CopyTo(backup.Contents()) || !backup.Commit())
        return ApplyError{Failure::BackupCreating};
    return std::nullopt;
}

// Every file this opens is closed when it returns.
Outcome Apply(const std::string& targetPath, const std::string& patchPath, bool makeBackup,
              ProgressPanel& progressPanel)
{
    const bool targetExists = fileio::FileExists(targetPath);
    const bool patchExists = fileio::FileExists(patchPath);
    if (!targetExists && !patchExists)
        return ApplyError{Failure::BothMissing};
    if (!targetExists)
        return ApplyError{Failure::TargetMissing};
    if (!patchExists)
        return ApplyError{Failure::PatchMissing};

    fileio::File patch = fileio::File::Open(patchPath, fileio::Access::Read);
    if (!patch.IsOpen())
        return ApplyError{Failure::PatchOpening};
    const std::int64_t patchLength = patch.SeekEnd();
    if (patchLength < 0)
        return ApplyError{Failure::PatchOpening};
    // Read as well as written: records are applied through a window read from the target.
    fileio::File target = fileio::File::Open(targetPath, fileio::Access::ReadWrite);
    if (!target.IsOpen())
        return ApplyError{Failure::TargetOpening};
    const std::int64_t targetLength = target.SeekEnd();
    if (targetLength < 0)
        return ApplyError{Failure::TargetOpening};

    PatchReader reader(patch);
    char header[ips::kHeaderSize] = {};
    if (reader.Read(reinterpret_cast<unsigned char*>(header), ips::kHeaderSize) != ips::kHeaderSize)
        return ApplyError{Failure::HeaderShort};
    if (std::string_view(header, sizeof header) != ips::kHeader)
        return ApplyError{Failure::HeaderWrong};

    std::int64_t patchedLength = targetLength;
    if (Outcome failed = Validate(reader, patchLength, patchedLength))
        return failed;

    if (makeBackup) {
        if (Outcome failed = MakeBackup(targetPath, patch, target))
            return failed;
    }
    // Room for the growth is taken before the first write, so a full disk stops the call while
    // the target is still as it was. Only the growth: holes of a sparse target stay holes.
    if (patchedLength > targetLength && !target.Reserve(targetLength, patchedLength - targetLength)) {
        target.Truncate(targetLength);
        return ApplyError{Failure::TargetWriting};
    }

    TargetWindow window(target, targetLength);
    if (Outcome failed = WriteRecords(reader, window, patchLength, progressPanel))
        return failed;
    if (!target.SyncData() || !target.Close())
        return ApplyError{Failure::TargetWriting};
    return std::nullopt;
}

} // namespace

std::string ApplyIPS(const std::string& targetPath, const std::string& patchPath, bool makeBackup,
                     ProgressPanel& progressPanel, const std::string& languageName)
{
    progressPanel.SetText(kCheckingText);
    progressPanel.ProcessMessages();
    const Outcome failed = Apply(targetPath, patchPath, makeBackup, progressPanel);
    progressPanel.SetText("");
    return failed ? MessageOf(*failed, languageName) : std::string();
}
