// CRC-32 (the zlib polynomial), the checksum BPS and UPS patches carry of the file they are for,
// of the result and of themselves. Computed by zlib rather than by a table of our own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace codec {

// Builds a CRC-32 over bytes given piece by piece, as they are read or written.
class Crc32 {
public:
    void Update(std::span<const unsigned char> bytes);
    std::uint32_t Value() const { return value_; }

private:
    std::uint32_t value_ = 0;
};

std::uint32_t Crc32Of(std::span<const unsigned char> bytes);

// The CRC-32 of A followed by B, from the CRC-32 of each and B's length: what lets pieces
// checksummed apart be joined without reading them again.
std::uint32_t Crc32Combine(std::uint32_t crcA, std::uint32_t crcB, std::uint64_t lengthB);

} // namespace codec
