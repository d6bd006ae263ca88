#include "engine/codec/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace codec {

void Crc32::Update(std::span<const unsigned char> bytes)
{
    // zlib takes a length of 32 bits, so larger spans go in steps.
    constexpr std::size_t kStep = std::numeric_limits<uInt>::max() / 2 + 1;
    while (!bytes.empty()) {
        const std::size_t step = std::min(bytes.size(), kStep);
        value_ = static_cast<std::uint32_t>(crc32(value_, bytes.data(), static_cast<uInt>(step)));
        bytes = bytes.subspan(step);
    }
}

std::uint32_t Crc32Of(std::span<const unsigned char> bytes)
{
    Crc32 crc;
    crc.Update(bytes);
    return crc.Value();
}

std::uint32_t Crc32Combine(std::uint32_t crcA, std::uint32_t crcB, std::uint64_t lengthB)
{
    // zlib's length is a long, 32 bits on Windows. Joining with a CRC of 0 moves a CRC on by
    // that many bytes, and moves add up, so a long stretch is crossed in steps.
    constexpr std::uint64_t kStep = 1u << 30;
    uLong moved = crcA;
    for (; lengthB > kStep; lengthB -= kStep)
        moved = crc32_combine(moved, 0, static_cast<z_off_t>(kStep));
    return static_cast<std::uint32_t>(crc32_combine(moved, crcB, static_cast<z_off_t>(lengthB)));
}

} // namespace codec
