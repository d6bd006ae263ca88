// The last 12 bytes of a BPS or UPS patch: the CRC-32 of the file it is for, of the file it
// makes, and of the patch's own bytes before these last 4, each little-endian. Read by both
// formats' readers and written by both makers, here alone.
#pragma once

#include "engine/apply_result.h"
#include "engine/codec/crc32.h"
#include "engine/codec/little_endian.h"
#include "engine/io/patch_reader.h"

#include <cstdint>

struct ChecksumFooter {
    std::uint32_t sourceCrc = 0;
    std::uint32_t targetCrc = 0;
    std::uint32_t patchCrc = 0;
};

inline constexpr std::int64_t kChecksumFooterSize = 12;

// The footer, read where reader stands; PatchTruncated when the patch ends first.
inline ApplyResult ReadChecksumFooter(PatchReader& reader, ChecksumFooter& footer)
{
    unsigned char bytes[kChecksumFooterSize];
    if (reader.Read(bytes, kChecksumFooterSize) != kChecksumFooterSize)
        return ApplyError{ApplyFailure::PatchTruncated};
    footer = {codec::LittleEndian32At(bytes), codec::LittleEndian32At(bytes + 4), codec::LittleEndian32At(bytes + 8)};
    return std::nullopt;
}

// Writes the footer through put, which adds what it writes to patchSoFar, the CRC-32 of the
// patch's bytes: its last 4 bytes are that CRC-32 once the first 8 are in.
template <typename Put>
void WriteChecksumFooter(std::uint32_t sourceCrc, std::uint32_t targetCrc, const codec::Crc32& patchSoFar, Put put)
{
    put(codec::LittleEndian32Bytes(sourceCrc));
    put(codec::LittleEndian32Bytes(targetCrc));
    put(codec::LittleEndian32Bytes(patchSoFar.Value()));
}
