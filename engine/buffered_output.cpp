#include "buffered_output.h"

#include <new>
#include <utility>

BufferedOutput::BufferedOutput(fileio::File file, std::int64_t capacity)
    : file_(std::move(file)),
      buffer_(new (std::nothrow) unsigned char[static_cast<std::size_t>(capacity)]),
      capacity_(buffer_ ? capacity : 0)
{
}

void BufferedOutput::Flush()
{
    if (used_ > 0 && !file_.Write(buffer_.get(), used_))
        failed_ = true;
    used_ = 0;
}

// Bytes that do not fit what is left of the buffer: the buffer goes out first, then they are
// buffered, or written at once when they would fill the buffer anyway.
void BufferedOutput::WriteAround(const void* data, std::int64_t count)
{
    Flush();
    if (count < capacity_) {
        std::memcpy(buffer_.get(), data, static_cast<std::size_t>(count));
        used_ = count;
    } else if (!file_.Write(data, count)) {
        failed_ = true;
    }
}

bool BufferedOutput::Finish()
{
    Flush();
    if (!file_.Sync())
        failed_ = true;
    if (!file_.Close())
        failed_ = true;
    return !failed_;
}
