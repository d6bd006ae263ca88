// The IPS patch layout shared by the reader (ApplyIPS) and the writer (IPSFileMaker).
//
// A patch is "PATCH", records back to back, "EOF". A record is a 3-byte offset and a 2-byte size,
// both big-endian; a size of 1..65535 is followed by that many data bytes, a size of 0 by a
// 2-byte run length and the one byte that fills the run. A reader finds the end of the records
// by the patch's length alone: records start while more than 3 bytes remain after the position.
//
// Most other readers end the records at an offset field that reads "EOF" instead, and many write
// a shorter file's length in 3 bytes after that "EOF". Patches written here read the same both
// ways, and patches carrying such a length are read here too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ips {

inline constexpr std::string_view kHeader = "PATCH";
inline constexpr std::string_view kFooter = "EOF";
inline constexpr std::int64_t kHeaderSize = 5;
inline constexpr int kOffsetSize = 3;
inline constexpr int kSizeSize = 2;
inline constexpr int kRunLengthSize = 2;
inline constexpr std::int64_t kRunLengthRecordSize = 8;
inline constexpr std::int64_t kMaxRecordData = 0xFFFF;     // what a 2-byte size holds
inline constexpr std::int64_t kOffsetLimit = 0x1000000;    // first offset a 3-byte field cannot hold

// The offset whose 3 bytes spell "EOF". No record written here starts at it: readers that stop
// at an "EOF" offset would end the records there. A record that would start at it starts one
// byte earlier instead, taking the byte there from the record before when that one ends at
// kEofOffset, else from the current file (where it equals the original).
inline constexpr std::int64_t kEofOffset = 0x454F46;

// What tells one IPS-like layout from another: the header, the footer, and the width of an
// offset field, which is also the width of the footer (what an offset field reading it spells)
// and of the length after a footer that ends a patch whose target is then cut to that length.
// The rest of a record is the same in all of them.
struct Layout {
    std::string_view header;
    std::string_view footer;
    int offsetSize;

    constexpr std::int64_t HeaderSize() const { return static_cast<std::int64_t>(header.size()); }
    constexpr std::int64_t FooterSize() const { return static_cast<std::int64_t>(footer.size()); }
    constexpr std::int64_t RecordHeaderSize() const { return offsetSize + kSizeSize; }
    constexpr std::int64_t RunLengthRecordSize() const { return RecordHeaderSize() + kRunLengthSize + 1; }
    constexpr std::int64_t OffsetLimit() const { return std::int64_t{1} << (8 * offsetSize); }
    constexpr std::int64_t TruncatingFooterSize() const { return FooterSize() + offsetSize; }
    // The offset whose field spells the footer.
    constexpr std::int64_t EofOffset() const
    {
        std::int64_t offset = 0;
        for (const char c : footer)
            offset = offset << 8 | static_cast<unsigned char>(c);
        return offset;
    }
};

inline constexpr Layout kLayout{kHeader, kFooter, kOffsetSize};
static_assert(kLayout.EofOffset() == kEofOffset && kLayout.OffsetLimit() == kOffsetLimit
              && kLayout.RunLengthRecordSize() == kRunLengthRecordSize && kLayout.HeaderSize() == kHeaderSize);

// Whether a patch can give a file of patchedLength bytes from one of originalLength bytes: a
// shorter result needs its length stored in the layout's offset width (3 bytes for IPS).
constexpr bool LengthFits(std::int64_t patchedLength, std::int64_t originalLength, const Layout& layout = kLayout)
{
    return patchedLength >= originalLength || patchedLength < layout.OffsetLimit();
}

// What ends the records of a patch turning a file of originalLength bytes into one of
// patchedLength bytes: the layout's footer, and patchedLength in its offset width when that is
// the shorter one. Only for lengths that LengthFits accepts.
std::string FooterFor(std::int64_t patchedLength, std::int64_t originalLength, const Layout& layout = kLayout);

// Reverses bytes 0..n-1 of value (byte 0 the least significant), n = min(count, 4); bytes n..3
// stay. A count of 1 or less returns value unchanged. Reading a field of n bytes into bytes
// 0..n-1 of a zeroed integer and reversing with count n gives the big-endian number.
std::uint32_t ReverseBytes(std::uint32_t value, int count);

// Stores value (below 2^(8n)) as an n-byte big-endian field at field[0..n-1].
void WriteNumber(std::uint32_t value, int n, unsigned char* field);

} // namespace ips
