/*
 * Gathers changed bytes into data records and writes them to a patch file. A byte that continues
 * the pending record is appended by AddByte itself; others come through StartRecord, which writes
 * out what is pending and applies the offset rules. AddBytes does the same for whole stretches,
 * falling back to AddByte where those rules matter. End writes whatever is left, then the footer,
 * and commits the patch.
 */
#include "engine/ips/ips_file_maker.h"

#include "engine/ips/ips_format.h"
#include "engine/ips/record_output.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Enough for several full records, so even they seldom cost more than one write call each.
constexpr std::int64_t kOutputBufferSize = 256 * 1024;
// The offset width of the one layout wider than IPS's.
constexpr int kWideOffsetSize = 4;

} // namespace

IPSFileMaker::IPSFileMaker(fileio::FileSystem& files, const std::string& patchPath, const ips::Layout& layout)
    : layout_(layout),
      patch_(files, patchPath, kOutputBufferSize),
      output_(patch_.Output()),
      recordBuffer_(new (std::nothrow) std::uint8_t[kCapacity])
{
    if (!recordBuffer_ || !patch_.HasBuffer())
        startFailure_ = WriterFailure::NotEnoughMemory;
    if (!patch_.IsOpen())
        startFailure_ = WriterFailure::PatchCreating;
    output_.Write(layout_.header.data(), layout_.HeaderSize());
}

void IPSFileMaker::StartRecord(std::uint8_t value, std::int64_t offset)
{
    if (fullRecordHeld_)
        ReleaseHeldRecord(offset);
    else if (pendingLength_ > 0)
        WriteRecord();
    // Holds only when ReleaseHeldRecord has just kept a byte back: that byte sits at EofOffset() -
    // 1 and this one follows it. In the other cases WriteRecord has emptied the pending record.
    if (pendingLength_ > 0 && offset == lastOffset_ + 1) {
        recordBuffer_[pendingLength_++] = value;
        lastOffset_ = offset;
        return;
    }
    // Only a record's start is checked, because only the start is stored; a record begun below the
    // limit may run past it.
    if (offset < 0 || offset >= layout_.OffsetLimit()) {
        refusedByte_ = true;
        return;
    }
    recordStart_ = offset;
    if (offset == layout_.EofOffset()) {
        if (!byteBeforeEofOffset_) {
            refusedByte_ = true;
            return;
        }
        recordBuffer_[pendingLength_++] = *byteBeforeEofOffset_;
        recordStart_ = offset - 1;
    }
    recordBuffer_[pendingLength_++] = value;
    lastOffset_ = offset;
}

void IPSFileMaker::AddBytes(const unsigned char* bytes, std::int64_t offset, std::int64_t count, bool moreMayFollow)
{
    // Near kEofOffset and the offset limit the bytes take AddByte's way, which knows their rules.
    const std::int64_t reach = offset + count;
    const std::int64_t eofOffset = layout_.EofOffset();
    // The margin of kCapacity on both sides covers any record that could end or start at the EOF
    // offset, 4,542,278 for IPS. 1,000 bytes at 4,480,000 reach 4,481,000, and 65,535 more passes
    // it, so they go one by one.
    if (fullRecordHeld_ || reach >= layout_.OffsetLimit()
        || (reach + kCapacity >= eofOffset && offset - kCapacity <= eofOffset)) {
        for (std::int64_t i = 0; i < count; ++i)
            AddByte(bytes[i], offset + i);
        return;
    }
    if (pendingLength_ > 0 && offset == lastOffset_ + 1) {
        // With 65,000 bytes pending and 1,000 new ones, 535 join and fill the record; the other
        // 465 go on below.
        const std::int64_t joined = std::min<std::int64_t>(count, kCapacity - pendingLength_);
        std::memcpy(recordBuffer_.get() + pendingLength_, bytes, static_cast<std::size_t>(joined));
        pendingLength_ += static_cast<std::int32_t>(joined);
        lastOffset_ += joined;
        bytes += joined;
        offset += joined;
        count -= joined;
        // Room left over means that all the bytes were taken.
        if (pendingLength_ < kCapacity)
            return;
    }
    if (pendingLength_ > 0)
        WriteRecord();
    // 70,000 bytes give one record of 65,535; the remaining 4,465 are written too, or buffered
    // when more may follow.
    while (count >= kCapacity || (count > 0 && !moreMayFollow)) {
        const std::int64_t length = std::min<std::int64_t>(count, kCapacity);
        WriteData(offset, {bytes, static_cast<std::size_t>(length)});
        bytes += length;
        offset += length;
        count -= length;
    }
    if (count > 0) {
        std::memcpy(recordBuffer_.get(), bytes, static_cast<std::size_t>(count));
        recordStart_ = offset;
        pendingLength_ = static_cast<std::int32_t>(count);
        lastOffset_ = offset + count - 1;
    }
}

void IPSFileMaker::RecordFilled()
{
    // Were this record written whole, a byte following it would have to start a record at the EOF
    // offset.
    if (lastOffset_ != layout_.EofOffset() - 1) {
        WriteRecord();
        return;
    }
    fullRecordHeld_ = true;
    pendingLength_ = 0;
}

void IPSFileMaker::ReleaseHeldRecord(std::int64_t nextOffset)
{
    fullRecordHeld_ = false;
    const bool givesUpLastByte = nextOffset == layout_.EofOffset();
    // The buffer still holds all kCapacity bytes; only the length was set to 0 while the record
    // waited.
    pendingLength_ = givesUpLastByte ? kCapacity - 1 : kCapacity;
    WriteRecord();
    if (givesUpLastByte) {
        // WriteRecord leaves the buffer's contents alone, so the last byte can still be fetched
        // from its end.
        recordBuffer_[0] = recordBuffer_[kCapacity - 1];
        pendingLength_ = 1;
        recordStart_ = layout_.EofOffset() - 1;
        lastOffset_ = recordStart_;
    }
}

void IPSFileMaker::WriteData(std::int64_t offset, std::span<const unsigned char> bytes)
{
    if (layout_.offsetSize == kWideOffsetSize)
        ips::WriteDataRecord<kWideOffsetSize>(output_, offset, bytes);
    else
        ips::WriteDataRecord(output_, offset, bytes);
}

void IPSFileMaker::WriteRecord()
{
    WriteData(recordStart_, {recordBuffer_.get(), static_cast<std::size_t>(pendingLength_)});
    pendingLength_ = 0;
}

bool IPSFileMaker::End(std::string_view footer)
{
    if (ended_)
        return complete_;
    ended_ = true;
    if (!patch_.IsOpen())
        return false;
    // No EOF offset is negative, so -1 makes the held record go out whole.
    if (fullRecordHeld_)
        ReleaseHeldRecord(-1);
    if (pendingLength_ > 0)
        WriteRecord();
    // No byte may be added from here on, as the buffer is gone.
    recordBuffer_.reset();
    output_.Write(footer.data(), static_cast<std::int64_t>(footer.size()));
    // A refused byte skips Commit, so an incomplete patch is not put in place.
    complete_ = !refusedByte_ && patch_.Commit();
    return complete_;
}
