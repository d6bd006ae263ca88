#include "engine/ips/compact/repeat_map.h"

#include "engine/ips/compact/byte_vector.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace ips::compact {

namespace {

// Bit k set where lane k, in memory order, is not zero; lanes are 0 or 0xFF.
unsigned Lanes(ByteVector vector)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &vector, sizeof halves);
    unsigned lanes = 0;
    for (int half = 0; half < 2; ++half) {
        std::uint64_t word = halves[half] & 0x0101010101010101u;
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        lanes |= static_cast<unsigned>((word * 0x0102040810204080u) >> 56) << (8 * half);
    }
    return lanes;
}

} // namespace

RepeatMap::RepeatMap() : starts_(new (std::nothrow) std::uint64_t[kBlocks * kBlockSize / 64]())
{
}

void RepeatMap::MarkStarts(std::int64_t start, unsigned starts)
{
    const std::int64_t bit = start & (kBlocks * kBlockSize - 1);
    const auto shifted = static_cast<std::uint64_t>(starts) << (bit & 63);
    starts_[bit >> 6] |= shifted;
    // Sixteen starts from the last bits of a word reach into the next one, or the ring's first.
    if ((bit & 63) > 48)
        starts_[((bit >> 6) + 1) & (kBlocks * kBlockSize / 64 - 1)] |= static_cast<std::uint64_t>(starts) >> (64 - (bit & 63));
}

void RepeatMap::Mark(std::int64_t start, unsigned char value)
{
    const std::int64_t block = start >> kBlockShift;
    bits_[(block & (kBlocks - 1)) >> 6] |= std::uint64_t{1} << (block & 63);
    values_[block & (kBlocks - 1)][value >> 6] |= std::uint64_t{1} << (value & 63);
}

// Blocks that the ring hands on from offsets a MiB back start empty.
void RepeatMap::EnterBlocks(std::int64_t from, std::int64_t to)
{
    const std::int64_t first = from == 0 ? 0 : ((from - 1) >> kBlockShift) + 1;
    const std::int64_t last = (to - 1) >> kBlockShift;
    for (std::int64_t block = first; block <= last && block < first + kBlocks; ++block) {
        bits_[(block & (kBlocks - 1)) >> 6] &= ~(std::uint64_t{1} << (block & 63));
        std::fill_n(values_[block & (kBlocks - 1)], 4, 0);
        std::fill_n(starts_.get() + (block & (kBlocks - 1)) * (kBlockSize / 64), kBlockSize / 64, 0);
    }
}

void RepeatMap::Scan(const unsigned char* bytes, std::int64_t offset, std::int64_t count)
{
    // Blocks enter the ring half of it at a time, so that no piece laps it.
    constexpr std::int64_t kMostAtOnce = kBlocks * kBlockSize / 2;
    while (offset + count - scannedTo_ > kMostAtOnce)
        ScanPiece(bytes, offset, scannedTo_ + kMostAtOnce - offset);
    ScanPiece(bytes, offset, count);
}

// One byte at offset, after the one before it: where the scan cannot take sixteen at a time.
[[gnu::always_inline]] inline void RepeatMap::ScanByte(unsigned char value, std::int64_t offset)
{
    equalRun_ = value == lastValue_ ? std::min(equalRun_ + 1, 4) : 1;
    if (equalRun_ == 4) {
        Mark(offset - 3, value);
        MarkStarts(offset - 3, 1);
    }
    lastValue_ = value;
}

void RepeatMap::ScanPiece(const unsigned char* bytes, std::int64_t offset, std::int64_t count)
{
    const std::int64_t end = offset + count;
    if (end <= scannedTo_)
        return;
    EnterBlocks(scannedTo_, end);
    const std::int64_t from = scannedTo_ - offset;
    // Four in a row that end on the first three bytes start before them.
    std::int64_t k = from;
    for (; k < count && k < from + 3; ++k)
        ScanByte(bytes[k], offset + k);
    // Four in a row that start on byte j, sixteen starts at a time.
    std::int64_t j = from;
    for (; j + 19 <= count; j += 16) {
        // Four in a row start with two: most stretches of 32 starts hold no two equal bytes at all.
        while (j + 35 <= count
               && IsZero(static_cast<ByteVector>(LoadByteVector(bytes + j) == LoadByteVector(bytes + j + 1))
                         | static_cast<ByteVector>(LoadByteVector(bytes + j + 16) == LoadByteVector(bytes + j + 17))))
            j += 32;
        if (j + 19 > count)
            break;
        const ByteVector first = LoadByteVector(bytes + j);
        const ByteVector second = LoadByteVector(bytes + j + 1);
        const ByteVector third = LoadByteVector(bytes + j + 2);
        const ByteVector fourth = LoadByteVector(bytes + j + 3);
        const ByteVector equal =
            reinterpret_cast<ByteVector>((first == second) & (second == third) & (third == fourth));
        if (IsZero(equal))
            continue;
        unsigned lanes = Lanes(equal);
        if (lanes == 0xFFFF) {
            // Nineteen bytes of one value, one block or two; sixteen more starts for every
            // sixteen more bytes of it.
            Mark(offset + j, bytes[j]);
            Mark(offset + j + 15, bytes[j]);
            MarkStarts(offset + j, 0xFFFF);
            while (j + 35 <= count && IsZero(LoadByteVector(bytes + j + 19) ^ first)) {
                j += 16;
                Mark(offset + j, bytes[j]);
                Mark(offset + j + 15, bytes[j]);
                MarkStarts(offset + j, 0xFFFF);
            }
            continue;
        }
        MarkStarts(offset + j, lanes);
        // Starts next to each other are of one value; the first and the last of each group reach
        // every block the group touches.
        for (unsigned ends = lanes & ~(lanes << 1) & 0xFFFF, last = lanes & ~(lanes >> 1); ends != 0; ends &= ends - 1) {
            const int lane = std::countr_zero(ends);
            Mark(offset + j + lane, bytes[j + lane]);
            const int end = std::countr_zero(last >> lane) + lane;
            Mark(offset + j + end, bytes[j + end]);
        }
    }
    // The bytes after the last start tested, one at a time again.
    if (j > from) {
        k = j + 3;
        lastValue_ = bytes[k - 1];
        equalRun_ = bytes[k - 2] != bytes[k - 1] ? 1 : bytes[k - 3] != bytes[k - 1] ? 2 : 3;
    }
    for (; k < count; ++k)
        ScanByte(bytes[k], offset + k);
    scannedTo_ = end;
}

std::int64_t RepeatMap::NextFrom(std::int64_t from) const
{
    if (from >= scannedTo_)
        return scannedTo_;
    const std::int64_t last = (scannedTo_ - 1) >> kBlockShift;
    std::int64_t block = std::max(from, OldestKept()) >> kBlockShift;
    while (block <= last) {
        const int bit = static_cast<int>(block & 63);
        const std::int64_t span = std::min<std::int64_t>(64 - bit, last - block + 1);
        std::uint64_t word = bits_[(block & (kBlocks - 1)) >> 6] >> bit;
        if (span < 64)
            word &= (std::uint64_t{1} << span) - 1;
        if (word != 0)
            return std::max(from, (block + std::countr_zero(word)) << kBlockShift);
        block += span;
    }
    return scannedTo_;
}

template <typename Holds>
std::int64_t RepeatMap::LastBlock(std::int64_t from, std::int64_t to, Holds holds) const
{
    from = std::max({from, std::int64_t{0}, OldestKept()});
    to = std::min(to, scannedTo_ - 1);
    for (std::int64_t block = to >> kBlockShift; from <= to && block >= from >> kBlockShift; --block) {
        if (holds(block))
            return block << kBlockShift;
    }
    return -1;
}

std::int64_t RepeatMap::LastOf(unsigned char value, std::int64_t from, std::int64_t to) const
{
    return LastBlock(from, to, [&](std::int64_t block) {
        return (values_[block & (kBlocks - 1)][value >> 6] >> (value & 63) & 1) != 0;
    });
}

std::int64_t RepeatMap::Last(std::int64_t from, std::int64_t to) const
{
    return LastBlock(from, to, [&](std::int64_t block) { return Marked(block); });
}

void RepeatMap::ValueSet(std::int64_t from, std::int64_t to, std::uint64_t values[4]) const
{
    from = std::max({from, std::int64_t{0}, OldestKept()});
    to = std::min(to, scannedTo_ - 1);
    std::uint64_t found[4] = {};
    for (std::int64_t block = from >> kBlockShift; from <= to && block <= to >> kBlockShift; ++block) {
        const std::uint64_t* blockValues = values_[block & (kBlocks - 1)];
        found[0] |= blockValues[0];
        found[1] |= blockValues[1];
        found[2] |= blockValues[2];
        found[3] |= blockValues[3];
    }
    std::copy_n(found, 4, values);
}

int RepeatMap::Values(std::int64_t from, std::int64_t to, unsigned char* values, int most) const
{
    std::uint64_t found[4];
    ValueSet(from, to, found);
    int count = 0;
    for (int word = 0; word < 4; ++word) {
        for (std::uint64_t bits = found[word]; bits != 0; bits &= bits - 1) {
            if (count == most)
                return -1;
            values[count++] = static_cast<unsigned char>(word * 64 + std::countr_zero(bits));
        }
    }
    return count;
}

bool RepeatMap::Near(std::int64_t from, std::int64_t to) const
{
    from = std::max<std::int64_t>(from, 0);
    to = std::min(to, scannedTo_ - 1);
    return from <= to && NextFrom(from) <= to;
}

} // namespace ips::compact
