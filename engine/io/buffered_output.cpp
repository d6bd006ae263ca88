#include "engine/io/buffered_output.h"

#include <new>

BufferedOutput::BufferedOutput(fileio::File& file, std::int64_t capacity)
    : file_(file),
      buffer_(new (std::nothrow) unsigned char[static_cast<std::size_t>(capacity)]),
      capacity_(buffer_ ? capacity : 0)
{
}

namespace {

// Large patches go to the disk while the comparison goes on, not all at once when the patch is
// flushed at its end.
constexpr std::int64_t kWritebackStep = 8 << 20;

} // namespace

void BufferedOutput::WriteToFile(const void* data, std::int64_t count)
{
    if (!file_.Write(data, count)) {
        failed_ = true;
        return;
    }
    written_ += count;
    if (written_ - writebackFrom_ >= kWritebackStep) {
        file_.StartWriteback(writebackFrom_, written_ - writebackFrom_);
        writebackFrom_ = written_;
    }
}

void BufferedOutput::Flush()
{
    if (used_ > 0)
        WriteToFile(buffer_.get(), used_);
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
    } else {
        WriteToFile(data, count);
    }
}

bool BufferedOutput::Finish()
{
    Flush();
    return !failed_;
}
