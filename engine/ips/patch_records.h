// Reading the records of a patch as applying it does, with the failures that reading can meet:
// shared by applying a patch, checking it against a target and describing it without one.
#pragma once

#include "engine/apply_result.h"
#include "engine/ips/ips_format.h"
#include "engine/ips/patch_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace patchrecords {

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

// Reads the header "PATCH" from the reader's position 0.
ApplyResult ReadHeader(PatchReader& reader);

// Reads a record's offset and size. An offset beyond effectiveLength is reported before a size
// field that falls short; both fields come from the buffer at once when it holds them.
inline ApplyResult ReadRecordHead(PatchReader& reader, std::int64_t effectiveLength, std::uint32_t& offset,
                              std::uint32_t& size)
{
    if (const unsigned char* head = reader.TakeBuffered(ips::kRecordHeaderSize)) {
        offset = BigEndianAt(head, ips::kOffsetSize);
        size = BigEndianAt(head + ips::kOffsetSize, ips::kSizeSize);
    } else {
        if (!reader.ReadNumberField(ips::kOffsetSize, offset))
            return ApplyError{ApplyFailure::OffsetShort};
        if (offset <= effectiveLength && !reader.ReadNumberField(ips::kSizeSize, size))
            return ApplyError{ApplyFailure::SizeShort};
    }
    if (offset > effectiveLength)
        return ApplyError{ApplyFailure::OutOfRange, offset, effectiveLength};
    return std::nullopt;
}

// Reads the run length and the value that follow the zero size of a run-length record.
ApplyResult ReadRunTail(PatchReader& reader, std::uint32_t& runLength, unsigned char& value);

// At position, exactly 6 bytes before the end of the patch: the length after an "EOF" there,
// which ends the records. Otherwise nothing, and the reader goes on from position as before.
std::optional<std::uint32_t> ReadTruncation(PatchReader& reader, std::int64_t position);

// The header has been read. Reads every record and the footer as the apply pass will, writing
// nothing, grows effectiveLength to the length the records give the target, and tells where
// the records end. Records are read by the patch's length; exactly 6 bytes before its end,
// "EOF" and a 3-byte length end them instead, a place where no record could be valid.
// visit(const Record&) sees each record once it has been read whole.
template <typename Visit>
ApplyResult ReadRecords(PatchReader& reader, std::int64_t patchLength, std::int64_t& effectiveLength, Ending& ending,
                    Visit&& visit)
{
    std::int64_t position = ips::kHeaderSize;
    while (position < patchLength - ips::kFooterSize) {
        if (position == patchLength - ips::kTruncatingFooterSize) {
            if (const auto truncation = ReadTruncation(reader, position)) {
                ending = {position, truncation};
                return std::nullopt;
            }
        }
        Record record;
        if (ApplyResult failed = ReadRecordHead(reader, effectiveLength, record.offset, record.size))
            return failed;
        std::int64_t end = record.offset;
        if (record.size > 0) {
            if (reader.Skip(record.size) != record.size)
                return ApplyError{ApplyFailure::DataShort};
            end += record.size;
            position += ips::kRecordHeaderSize + record.size;
        } else {
            if (ApplyResult failed = ReadRunTail(reader, record.runLength, record.value))
                return failed;
            end += record.runLength;
            position += ips::kRunLengthRecordSize;
        }
        effectiveLength = std::max(effectiveLength, end);
        visit(record);
    }
    ending = {position, std::nullopt};
    char footer[ips::kFooterSize] = {};
    if (reader.Read(reinterpret_cast<unsigned char*>(footer), ips::kFooterSize) != ips::kFooterSize)
        return ApplyError{ApplyFailure::FooterShort};
    if (std::string_view(footer, sizeof footer) != ips::kFooter)
        return ApplyError{ApplyFailure::FooterWrong};
    return std::nullopt;
}

} // namespace patchrecords
