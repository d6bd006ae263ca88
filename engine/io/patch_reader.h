// Reads a patch front to back through a buffer of its own, so a record costs a copy from memory
// rather than a system call.
#pragma once

#include "engine/codec/big_endian.h"
#include "engine/io/file_routines.h"
#include "engine/io/system_cause.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

class PatchReader {
public:
    static constexpr std::int64_t kBufferSize = 64 << 10;

    // Reads patch from position 0. patch must stay open while this reader is in use.
    explicit PatchReader(fileio::File& patch);
    PatchReader(const PatchReader&) = delete;
    PatchReader& operator=(const PatchReader&) = delete;

    // Up to count bytes into destination; fewer only where the patch ends or a read fails.
    std::int64_t Read(unsigned char* destination, std::int64_t count)
    {
        if (count <= available_) {
            if (count == 1)
                *destination = *next_;
            else
                std::memcpy(destination, next_, static_cast<std::size_t>(count));
            Consume(count);
            return count;
        }
        return ReadThroughRefills(destination, count);
    }

    // Passes over up to count bytes as Read would, copying nothing.
    std::int64_t Skip(std::int64_t count)
    {
        if (count <= available_) {
            Consume(count);
            return count;
        }
        return ReadThroughRefills(nullptr, count);
    }

    // Reads an n-byte big-endian number field, 1 <= n <= 4; false when fewer than n bytes arrive.
    bool ReadNumberField(int n, std::uint32_t& value)
    {
        if (n > available_)
            return ReadNumberFieldThroughRefill(n, value);
        value = codec::BigEndianAt(next_, n);
        Consume(n);
        return true;
    }

    // The next count bytes, passed over, when the buffer holds them all; else null, and nothing
    // is passed over, so that the caller can read them field by field and tell where they end.
    const unsigned char* TakeBuffered(std::int64_t count)
    {
        if (count > available_)
            return nullptr;
        const unsigned char* taken = next_;
        Consume(count);
        return taken;
    }

    // Goes on reading from position; what was buffered is dropped.
    void Rewind(std::int64_t position);

    // Why the last read of the patch since the last Rewind failed, when one failed rather than
    // met the patch's end.
    std::optional<fileio::SystemCause> FailedRead() const { return failedRead_; }

private:
    void Consume(std::int64_t count)
    {
        next_ += count;
        available_ -= count;
    }
    // A null destination skips.
    std::int64_t ReadThroughRefills(unsigned char* destination, std::int64_t count);
    bool ReadNumberFieldThroughRefill(int n, std::uint32_t& value);
    bool Refill();

    fileio::File& patch_;
    std::vector<unsigned char> buffer_;
    const unsigned char* next_;
    std::int64_t available_ = 0;
    std::int64_t filePosition_ = 0; // where the next refill reads
    std::optional<fileio::SystemCause> failedRead_;
};
