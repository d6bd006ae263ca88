// The IPS patch layout shared by the reader (ApplyIPS) and the writer (IPSFileMaker).
//
// A patch is "PATCH", records back to back, "EOF". A record is a 3-byte offset and a 2-byte size,
// both big-endian; a size of 1..65535 is followed by that many data bytes, a size of 0 by a
// 2-byte run length and the one byte that fills the run. A reader finds the end of the records
// by the patch's length alone: records start while more than 3 bytes remain after the position.
#pragma once

#include <cstdint>
#include <string_view>

namespace ips {

inline constexpr std::string_view kHeader = "PATCH";
inline constexpr std::string_view kFooter = "EOF";
inline constexpr std::int64_t kHeaderSize = 5;
inline constexpr std::int64_t kFooterSize = 3;
inline constexpr int kOffsetSize = 3;
inline constexpr int kSizeSize = 2;
inline constexpr int kRunLengthSize = 2;
inline constexpr std::int64_t kRecordHeaderSize = kOffsetSize + kSizeSize;
inline constexpr std::int64_t kRunLengthRecordSize = 8;
inline constexpr std::int64_t kMaxRecordData = 0xFFFF;     // what a 2-byte size holds
inline constexpr std::int64_t kOffsetLimit = 0x1000000;    // first offset a 3-byte field cannot hold

} // namespace ips

// Reverses bytes 0..n-1 of value (byte 0 the least significant), n = min(count, 4); bytes n..3
// stay. A count of 1 or less returns value unchanged. Reading a field of n bytes into bytes
// 0..n-1 of a zeroed integer and reversing with count n gives the big-endian number.
std::uint32_t ReverseBytes(std::uint32_t value, int count);

// The value of an n-byte big-endian field whose bytes stand at field[0..n-1].
std::uint32_t ReadNumber(const unsigned char* field, int n);

// Stores value (below 2^(8n)) as an n-byte big-endian field at field[0..n-1].
void WriteNumber(std::uint32_t value, int n, unsigned char* field);
