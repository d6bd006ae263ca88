/*
 * Encodes big-endian fields and builds the footer, which carries the patched length only when the
 * file shrinks.
 */
#include "engine/ips/ips_format.h"

namespace ips {

std::uint32_t ReverseBytes(std::uint32_t value, int count)
{
    const int n = count > 4 ? 4 : count;
    for (int i = 0; i < n / 2; ++i) {
        const int j = n - 1 - i;
        const std::uint32_t low = (value >> (8 * i)) & 0xFFu;
        const std::uint32_t high = (value >> (8 * j)) & 0xFFu;
        // Both bytes were copied out above, so clearing their places loses nothing.
        value &= ~((0xFFu << (8 * i)) | (0xFFu << (8 * j)));
        value |= (low << (8 * j)) | (high << (8 * i));
    }
    return value;
}

void WriteNumber(std::uint32_t value, int n, unsigned char* field)
{
    const std::uint32_t raw = ReverseBytes(value, n);
    // Emits the lowest byte first, hence the reversal: 0x012345 with n = 3 becomes 0x452301 and is
    // stored as 01 23 45.
    for (int i = 0; i < n; ++i)
        field[i] = static_cast<unsigned char>(raw >> (8 * i));
}

std::string FooterFor(std::int64_t patchedLength, std::int64_t originalLength, const Layout& layout)
{
    std::string footer(layout.footer);
    if (patchedLength < originalLength) {
        unsigned char length[sizeof(std::uint32_t)];
        WriteNumber(static_cast<std::uint32_t>(patchedLength), layout.offsetSize, length);
        footer.append(reinterpret_cast<const char*>(length), static_cast<std::size_t>(layout.offsetSize));
    }
    return footer;
}

} // namespace ips
