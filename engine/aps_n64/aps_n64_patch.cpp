#include "engine/aps_n64/aps_n64_patch.h"

#include "engine/aps_n64/aps_n64_format.h"
#include "engine/aps_n64/aps_n64_texts.h"
#include "engine/codec/little_endian.h"
#include "engine/run/short_read.h"

#include <algorithm>
#include <cstring>

namespace aps_n64 {
namespace {

ApplyError Damaged(const Text& detail, std::int64_t offset = 0)
{
    return DetailedFailure(ApplyFailure::PatchDamaged, detail, offset);
}

ApplyError Unsupported(const Text& detail, unsigned value)
{
    return DetailedFailure(ApplyFailure::PatchUnsupported, detail, value);
}

ApplyError ShortRead(const PatchReader& reader, const Text& detail, std::int64_t offset = 0)
{
    return ShortReadFailure(reader, Damaged(detail, offset));
}

ApplyResult ReadHeader(PatchReader& reader, Header& header)
{
    unsigned char fixed[kN64HeaderSize];
    if (reader.Read(fixed, kCommonHeaderSize) != kCommonHeaderSize)
        return ShortRead(reader, kHeaderShortText);
    if (std::memcmp(fixed, kMagic.data(), kMagic.size()) != 0)
        return Damaged(kMagicWrongText);
    header.patchType = fixed[kTypeAt];
    header.encoding = fixed[kEncodingAt];
    std::copy_n(fixed + kDescriptionAt, kDescriptionSize, header.description.begin());
    if (header.patchType != kSimpleType && header.patchType != kN64Type)
        return Unsupported(kTypeUnknownText, header.patchType);
    if (header.encoding != kSimpleEncoding)
        return Unsupported(kEncodingUnknownText, header.encoding);
    const std::int64_t size = header.patchType == kN64Type ? kN64HeaderSize : kSimpleHeaderSize;
    if (reader.Read(fixed + kCommonHeaderSize, size - kCommonHeaderSize) != size - kCommonHeaderSize)
        return ShortRead(reader, kHeaderShortText);
    if (header.patchType == kN64Type) {
        const unsigned char* n64 = fixed + kCommonHeaderSize;
        header.imageFormat = n64[0];
        std::copy_n(n64 + 1, kCartridgeIdSize, header.cartridge.id.begin());
        header.cartridge.country = n64[1 + kCartridgeIdSize];
        std::copy_n(n64 + 2 + kCartridgeIdSize, kCartridgeCrcSize, header.cartridge.crc.begin());
        if (header.imageFormat != kV64Format && header.imageFormat != kZ64Format)
            return Unsupported(kImageFormatUnknownText, header.imageFormat);
    }
    header.targetSize = codec::LittleEndian32At(fixed + size - kTargetSizeSize);
    header.recordsPosition = size;
    return std::nullopt;
}

} // namespace

void RecordReader::Rewind(std::int64_t position)
{
    reader_.Rewind(position);
    position_ = position;
}

ApplyResult RecordReader::Next(Record& record, unsigned char* data)
{
    const std::int64_t start = position_;
    unsigned char head[kRecordHeaderSize];
    if (reader_.Read(head, kRecordHeaderSize) != kRecordHeaderSize)
        return ShortRead(reader_, kRecordShortText, start);
    record.offset = codec::LittleEndian32At(head);
    record.run = head[4] == 0;
    std::int64_t body = head[4];
    if (record.run) {
        unsigned char run[kRunBodySize];
        if (reader_.Read(run, kRunBodySize) != kRunBodySize)
            return ShortRead(reader_, kRecordShortText, start);
        record.value = run[0];
        record.length = run[1];
        body = kRunBodySize;
    } else {
        record.length = head[4];
        if (reader_.Read(data, body) != body)
            return ShortRead(reader_, kRecordShortText, start);
    }
    position_ = start + kRecordHeaderSize + body;
    return std::nullopt;
}

ApplyResult ReadStructure(PatchReader& reader, std::int64_t patchLength, Structure& structure)
{
    reader.Rewind(0);
    if (ApplyResult failed = ReadHeader(reader, structure.header))
        return failed;
    RecordReader records(reader, structure.header.recordsPosition, patchLength);
    unsigned char data[kMaxRecordLength];
    std::uint64_t lastOffset = 0;
    while (!records.Done()) {
        const std::int64_t start = records.Position();
        Record record;
        if (ApplyResult failed = records.Next(record, data))
            return failed;
        if (std::uint64_t{record.offset} + record.length > structure.header.targetSize)
            return Damaged(kRecordPastEndText, start);
        structure.rising = structure.rising && record.offset >= lastOffset;
        lastOffset = record.offset;
        ++structure.records;
        structure.runRecords += record.run ? 1 : 0;
    }
    return std::nullopt;
}

} // namespace aps_n64
