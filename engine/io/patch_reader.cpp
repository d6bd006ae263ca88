#include "engine/io/patch_reader.h"

#include <algorithm>

PatchReader::PatchReader(fileio::File& patch)
    : patch_(patch), buffer_(static_cast<std::size_t>(kBufferSize)), next_(buffer_.data())
{
}

void PatchReader::Rewind(std::int64_t position)
{
    filePosition_ = position;
    next_ = buffer_.data();
    available_ = 0;
    failedRead_.reset();
}

std::int64_t PatchReader::ReadThroughRefills(unsigned char* destination, std::int64_t count)
{
    std::int64_t done = 0;
    while (done < count) {
        if (available_ == 0 && !Refill())
            break;
        const std::int64_t part = std::min(available_, count - done);
        if (destination)
            std::memcpy(destination + done, next_, static_cast<std::size_t>(part));
        Consume(part);
        done += part;
    }
    return done;
}

bool PatchReader::ReadNumberFieldThroughRefill(int n, std::uint32_t& value)
{
    unsigned char field[4] = {};
    if (ReadThroughRefills(field, n) != n)
        return false;
    value = codec::BigEndianAt(field, n);
    return true;
}

bool PatchReader::Refill()
{
    const std::int64_t got = patch_.ReadAt(buffer_.data(), kBufferSize, filePosition_);
    if (got < 0)
        failedRead_ = patch_.Cause();
    if (got <= 0)
        return false;
    filePosition_ += got;
    next_ = buffer_.data();
    available_ = got;
    return true;
}
