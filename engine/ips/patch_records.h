// Reading the records of a patch as applying it does, with the failures that reading can meet:
// shared by applying a patch, checking it against a target and describing it without one, for
// every IPS-like layout (ips::Layout says which).
#pragma once

#include "engine/apply_result.h"
#include "engine/codec/big_endian.h"
#include "engine/io/patch_reader.h"
#include "engine/ips/ips_format.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ips {

// One record as read: a data record when size > 0, else a run of runLength bytes of value.
struct Record {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::uint32_t runLength = 0;
    unsigned char value = 0;
};

// Where the records stop and what the patch asks of the target's length after them.
struct Ending {
    std::int64_t recordsEnd = 0;
    std::optional<std::uint32_t> truncation; // the length to cut a longer target to
};

// Reads the layout's header from the reader's position 0.
ApplyResult ReadHeader(PatchReader& reader, const Layout& layout);

// Reads a record's offset and size. An offset beyond effectiveLength is reported before a size
// field that falls short; both fields come from the buffer at once when it holds them.
inline ApplyResult ReadRecordHead(PatchReader& reader, const Layout& layout, std::int64_t effectiveLength,
                                  std::uint32_t& offset, std::uint32_t& size)
{
    if (const unsigned char* head = reader.TakeBuffered(layout.RecordHeaderSize())) {
        offset = codec::BigEndianAt(head, layout.offsetSize);
        size = codec::BigEndianAt(head + layout.offsetSize, kSizeSize);
    } else {
        if (!reader.ReadNumberField(layout.offsetSize, offset))
            return ApplyError{ApplyFailure::OffsetShort};
        if (offset <= effectiveLength && !reader.ReadNumberField(kSizeSize, size))
            return ApplyError{ApplyFailure::SizeShort};
    }
    if (offset > effectiveLength)
        return ApplyError{ApplyFailure::OutOfRange, offset, effectiveLength};
    return std::nullopt;
}

// Reads the run length and the value that follow the zero size of a run-length record.
ApplyResult ReadRunTail(PatchReader& reader, std::uint32_t& runLength, unsigned char& value);

// At position, exactly layout.TruncatingFooterSize() bytes before the end of the patch: the
// length after a footer there, which ends the records. Otherwise nothing, and the reader goes on
// from position as before.
std::optional<std::uint32_t> ReadTruncation(PatchReader& reader, const Layout& layout, std::int64_t position);

// failed, met where the patch gave fewer bytes than asked for, with the system's cause added when
// a read failed rather than met the patch's end.
ApplyError WithReadCause(const PatchReader& reader, ApplyError failed);

// failed, met reading the record at position, with the cause added: a failed read's, else, when
// the footer stands there, that the patch ended and bytes follow, which then were read as a record.
ApplyError WithEndCause(PatchReader& reader, const Layout& layout, std::int64_t position, ApplyError failed);

// Reads the records one at a time from just after the header: a record's offset and size, and a
// run's length and value. The data of a data record is the caller's to read or to pass over
// before the next record: checking passes over it, applying reads it into the target.
class RecordCursor {
public:
    RecordCursor(PatchReader& reader, const Layout& layout)
        : reader_(reader), layout_(layout), position_(layout.HeaderSize())
    {
    }

    // Where in the patch the next record starts.
    std::int64_t Position() const { return position_; }

    // Reads the record at Position() into record, refusing an offset beyond effectiveLength.
    ApplyResult Next(std::int64_t effectiveLength, Record& record)
    {
        if (ApplyResult failed = ReadRecordHead(reader_, layout_, effectiveLength, record.offset, record.size))
            return failed;
        if (record.size > 0) {
            position_ += layout_.RecordHeaderSize() + record.size;
            return std::nullopt;
        }
        if (ApplyResult failed = ReadRunTail(reader_, record.runLength, record.value))
            return failed;
        position_ += layout_.RunLengthRecordSize();
        return std::nullopt;
    }

private:
    PatchReader& reader_;
    const Layout& layout_;
    std::int64_t position_;
};

// The header has been read. Reads every record and the footer as the apply pass will, writing
// nothing, grows effectiveLength to the length the records give the target, and tells where
// the records end. Records are read by the patch's length; exactly TruncatingFooterSize() bytes
// before its end, the footer and a length end them instead, a place where no record could be
// valid.
// visit(const Record&) sees each record once it has been read whole. With extend, a record may
// start past effectiveLength, which then grows to its end all the same.
template <typename Visit>
ApplyResult ReadRecords(PatchReader& reader, const Layout& layout, std::int64_t patchLength,
                        std::int64_t& effectiveLength, Ending& ending, Visit&& visit, bool extend = false)
{
    RecordCursor cursor(reader, layout);
    while (cursor.Position() < patchLength - layout.FooterSize()) {
        if (cursor.Position() == patchLength - layout.TruncatingFooterSize()) {
            if (const auto truncation = ReadTruncation(reader, layout, cursor.Position())) {
                ending = {cursor.Position(), truncation};
                return std::nullopt;
            }
        }
        const std::int64_t start = cursor.Position();
        Record record;
        if (ApplyResult failed = cursor.Next(extend ? layout.OffsetLimit() : effectiveLength, record))
            return WithEndCause(reader, layout, start, *failed);
        std::int64_t end = record.offset;
        if (record.size > 0) {
            if (reader.Skip(record.size) != record.size)
                return WithEndCause(reader, layout, start, ApplyError{ApplyFailure::DataShort});
            end += record.size;
        } else {
            end += record.runLength;
        }
        effectiveLength = std::max(effectiveLength, end);
        visit(record);
    }
    ending = {cursor.Position(), std::nullopt};
    char footer[sizeof(std::uint32_t)] = {};
    const std::int64_t footerSize = layout.FooterSize();
    if (reader.Read(reinterpret_cast<unsigned char*>(footer), footerSize) != footerSize)
        return WithReadCause(reader, ApplyError{ApplyFailure::FooterShort});
    if (std::string_view(footer, static_cast<std::size_t>(footerSize)) != layout.footer)
        return ApplyError{ApplyFailure::FooterWrong};
    return std::nullopt;
}

} // namespace ips
