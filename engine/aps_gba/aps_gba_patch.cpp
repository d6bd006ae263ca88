#include "engine/aps_gba/aps_gba_patch.h"

#include "engine/aps_gba/aps_gba_format.h"
#include "engine/aps_gba/aps_gba_texts.h"
#include "engine/codec/little_endian.h"
#include "engine/run/short_read.h"

#include <algorithm>
#include <cstring>

namespace aps_gba {
namespace {

ApplyError Damaged(const Text& detail, std::int64_t offset = 0)
{
    return DetailedFailure(ApplyFailure::PatchDamaged, detail, offset);
}

ApplyError ShortRead(const PatchReader& reader, const Text& detail, std::int64_t offset = 0)
{
    return ShortReadFailure(reader, Damaged(detail, offset));
}

std::uint16_t Crc16At(const unsigned char* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

} // namespace

ApplyResult BlockReader::Next(Block& block, unsigned char* data)
{
    const std::int64_t start = position_;
    unsigned char head[kBlockHeadSize];
    if (reader_.Read(head, kBlockHeadSize) != kBlockHeadSize)
        return ShortRead(reader_, kBlockShortText, start);
    block.offset = codec::LittleEndian32At(head);
    block.sourceCrc = Crc16At(head + kOffsetSize);
    block.targetCrc = Crc16At(head + kOffsetSize + kCrcSize);
    const std::int64_t got = data ? reader_.Read(data, kBlockSize) : reader_.Skip(kBlockSize);
    if (got != kBlockSize)
        return ShortRead(reader_, kBlockShortText, start);
    position_ = start + kRecordSize;
    return std::nullopt;
}

ApplyResult ReadStructure(PatchReader& reader, std::int64_t patchLength, Structure& structure)
{
    reader.Rewind(0);
    unsigned char header[kHeaderSize];
    if (reader.Read(header, kHeaderSize) != kHeaderSize)
        return ShortRead(reader, kHeaderShortText);
    if (std::memcmp(header, kMagic.data(), kMagic.size()) != 0)
        return Damaged(kMagicWrongText);
    structure.header.sourceSize = codec::LittleEndian32At(header + kMagic.size());
    structure.header.targetSize = codec::LittleEndian32At(header + kMagic.size() + kSizeSize);
    const std::uint64_t longer = std::max(structure.header.sourceSize, structure.header.targetSize);
    BlockReader blocks(reader, kHeaderSize, patchLength);
    std::uint64_t free = 0; // the first offset a next block may start at
    while (!blocks.Done()) {
        const std::int64_t start = blocks.Position();
        Block block;
        if (ApplyResult failed = blocks.Next(block, nullptr))
            return failed;
        if (block.offset >= longer)
            return Damaged(kBlockPastEndText, start);
        if (block.offset < free)
            return DetailedFailure(ApplyFailure::PatchUnsupported, kBlocksUnorderedText, start);
        free = std::uint64_t{block.offset} + kBlockSize;
        ++structure.blocks;
    }
    return std::nullopt;
}

} // namespace aps_gba
