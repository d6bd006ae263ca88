// The big-endian number fields of IPS records: most significant byte first.
#pragma once

#include <cstdint>

namespace codec {

// The n-byte big-endian number at field, 1 <= n <= 4, decoded in place so that the fields of
// millions of records cost no call each.
constexpr std::uint32_t BigEndianAt(const unsigned char* field, int n)
{
    std::uint32_t number = 0;
    for (int i = 0; i < n; ++i)
        number = number << 8 | field[i];
    return number;
}

} // namespace codec
