// Sixteen bytes at once: the compilers' vector types give the processor's vector instructions
// (SSE2 on x86-64) without code for each processor.
#pragma once

#include <cstdint>
#include <cstring>

namespace ips::compact {

using ByteVector = unsigned char __attribute__((vector_size(16)));

inline ByteVector LoadByteVector(const unsigned char* bytes)
{
    ByteVector vector;
    std::memcpy(&vector, bytes, sizeof vector);
    return vector;
}

inline bool IsZero(ByteVector vector)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &vector, sizeof halves);
    return (halves[0] | halves[1]) == 0;
}

} // namespace ips::compact
