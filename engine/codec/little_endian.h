// The little-endian 32-bit numbers of BPS and UPS footers: least significant byte first.
#pragma once

#include <cstdint>

namespace codec {

constexpr std::uint32_t LittleEndian32At(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace codec
