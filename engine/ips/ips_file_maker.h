// The patch writer: turns changed bytes, handed over one at a time with their offsets, into the
// data records of a new IPS patch file.
#pragma once

#include "engine/making/patch_file.h"
#include "engine/ips/ips_format.h"
#include "engine/make_result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Bytes at consecutive offsets gather into one pending record, written out when the run breaks,
// when it reaches 65,535 bytes, or when the writer ends. Only data records are written, each of
// 1 to 65,535 bytes; runs that an unchanged byte separates are never joined.
//
// No record starts at ips::kEofOffset: the one that would starts a byte earlier, so a full
// record whose last byte is at kEofOffset - 1 waits for the next byte to tell whether it gives
// that byte up.
//
// The patch is written to a temporary file beside the patch path (see fileio::ReplacingFile),
// which End() puts in place of the file there only once the whole patch is on the disk. Until
// then, and whenever the writer fails or is dropped without End(), a file at the patch path stays
// as it was. Creating the writer writes "PATCH"; a failure leaves StartFailure() set, which the user
// reads right after creating it.
//
// While the writer exists the temporary file is held with an exclusive lock.
class IPSFileMaker {
public:
    // layout gives the header, the offsets' width and the offset no record starts at.
    IPSFileMaker(fileio::FileSystem& files, const std::string& patchPath, const ips::Layout& layout = ips::kLayout);
    IPSFileMaker(const IPSFileMaker&) = delete;
    IPSFileMaker& operator=(const IPSFileMaker&) = delete;

    // value becomes the byte at offset of the target. A record may start only below 16,777,216,
    // the first offset its 3-byte field cannot hold; a byte that would start one there is refused
    // and the patch counts as failed, so no byte is ever recorded at another offset.
    void AddByte(std::uint8_t value, std::int64_t offset)
    {
        const std::int32_t length = pendingLength_;
        if (length > 0 && offset == lastOffset_ + 1) {
            // The byte is stored before the fields: a byte store may change any object as far
            // as the compiler knows, and fields stored after it keep their values in registers.
            recordBuffer_[length] = value;
            lastOffset_ = offset;
            pendingLength_ = length + 1;
            if (length + 1 == kCapacity)
                RecordFilled();
            return;
        }
        StartRecord(value, offset);
    }

    // The bytes at offset, offset + 1, ..., offset + count - 1, as AddByte takes them one by one.
    // With more to follow at offset + count (the stretch reaches the end of what the caller has
    // read), the last record waits for them; else every record goes out at once, written from
    // bytes without a copy of its own.
    void AddBytes(const unsigned char* bytes, std::int64_t offset, std::int64_t count, bool moreMayFollow);

    // The current file's byte at ips::kEofOffset - 1, changed or not, for a record that would
    // start at kEofOffset to start with. Handed over before any byte at kEofOffset; without it
    // such a byte is refused.
    void SetByteBeforeEofOffset(std::uint8_t value) { byteBeforeEofOffset_ = value; }

    // Writes the pending record and empties the record buffer; only while a record is pending.
    void WriteRecord();

    // Writes the pending record and footer (ips::FooterFor gives it) and puts the patch at the
    // patch path; later calls only repeat the answer. True when the patch path holds the whole
    // patch, flushed to the disk: the file was opened, no write failed and no byte was refused.
    // On false the patch path holds what it held before (but see fileio::ReplacingFile::Commit()).
    bool End(std::string_view footer = ips::kFooter);

    // True once a write has failed or a byte was refused; the patch is then incomplete.
    // Whether End() put the patch at the patch path, even when it then answered false because
    // the folder could not be flushed.
    bool Renamed() const { return patch_.Renamed(); }

    bool Failed() const { return patch_.Failed() || refusedByte_; }

    // Nothing when the writer is ready; else why it is not.
    const std::optional<WriterFailure>& StartFailure() const { return startFailure_; }

    // Why the patch file could not be created, written or put in place, as far as the system
    // told.
    fileio::SystemCause Cause() const { return patch_.Cause(); }

    static constexpr std::int32_t kCapacity = 0xFFFF; // the largest count a 2-byte size holds

private:
    void WriteData(std::int64_t offset, std::span<const unsigned char> bytes);
    void StartRecord(std::uint8_t value, std::int64_t offset);
    // The pending record has just reached kCapacity bytes.
    void RecordFilled();
    // Writes the full record that waits at kEofOffset - 1 whole, or, when the next byte is at
    // kEofOffset, without its last byte, which then starts the pending record.
    void ReleaseHeldRecord(std::int64_t nextOffset);

    const ips::Layout& layout_;
    PatchFile patch_;
    BufferedOutput& output_; // patch_'s
    std::int64_t recordStart_ = 0;
    std::int64_t lastOffset_ = 0;
    std::unique_ptr<std::uint8_t[]> recordBuffer_;
    std::int32_t pendingLength_ = 0;
    // A full record held back at kEofOffset - 1; the pending length is then 0, so that the next
    // byte takes the slow way in.
    bool fullRecordHeld_ = false;
    std::optional<std::uint8_t> byteBeforeEofOffset_;
    std::optional<WriterFailure> startFailure_;
    bool refusedByte_ = false;
    bool ended_ = false;
    bool complete_ = false;
};
