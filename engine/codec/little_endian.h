// The little-endian 32-bit numbers of BPS and UPS footers: least significant byte first.
#pragma once

#include <array>
#include <cstdint>

namespace codec {

constexpr std::uint32_t LittleEndian32At(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

constexpr std::array<unsigned char, 4> LittleEndian32Bytes(std::uint32_t value)
{
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}

} // namespace codec
