// How a fuzz target reads one input: a 2-byte big-endian head, then two files back to back.
// The low 14 bits of the head give the first file's length (clipped to what is there); the top
// two bits are switches the target uses as it likes. Every byte string is a valid input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzinput {

struct TwoFiles {
    std::string first;
    std::string second;
    bool firstSwitch = false;  // bit 15 of the head
    bool secondSwitch = false; // bit 14
};

inline TwoFiles Split(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() < 2)
        return {std::string(bytes), std::string(), false, false};
    const unsigned head = static_cast<unsigned>(data[0]) << 8 | data[1];
    const std::string_view rest = bytes.substr(2);
    const std::size_t firstLength = std::min<std::size_t>(head & 0x3FFF, rest.size());
    return {std::string(rest.substr(0, firstLength)), std::string(rest.substr(firstLength)), (head & 0x8000) != 0,
            (head & 0x4000) != 0};
}

// The bytes repeated until they are at least length long, so that small inputs also reach what
// only large files meet: records of 65,535 bytes, chunk borders, copies across 64 KiB.
inline std::string Stretched(const std::string& bytes, std::size_t length)
{
    if (bytes.empty())
        return bytes;
    std::string stretched;
    while (stretched.size() < length)
        stretched += bytes;
    return stretched;
}

} // namespace fuzzinput
