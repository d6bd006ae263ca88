// Sequential output to a file through a fixed buffer, so that many small writes (the records of
// a patch that changes every other byte) cost one system call per buffer, not one each.
#pragma once

#include "engine/io/file_routines.h"

#include <cstdint>
#include <cstring>
#include <memory>

class BufferedOutput {
public:
    // Writes to file, open or not, which must outlive this output. The buffer is obtained here;
    // HasBuffer() tells whether it was.
    BufferedOutput(fileio::File& file, std::int64_t capacity);
    BufferedOutput(const BufferedOutput&) = delete;
    BufferedOutput& operator=(const BufferedOutput&) = delete;
    ~BufferedOutput() = default; // what is still buffered is dropped: only Finish() writes it

    bool IsOpen() const { return file_.IsOpen(); }
    bool HasBuffer() const { return buffer_ != nullptr; }

    // Queues count bytes behind those written before.
    void Write(const void* data, std::int64_t count)
    {
        if (count <= capacity_ - used_) {
            std::memcpy(buffer_.get() + used_, data, static_cast<std::size_t>(count));
            used_ += count;
        } else {
            WriteAround(data, count);
        }
    }

    // Queues one byte: the common record of a patch that changes every other byte, spared the
    // call that copying a count of bytes costs.
    void Put(unsigned char byte)
    {
        if (used_ < capacity_)
            buffer_[used_++] = byte;
        else
            WriteAround(&byte, 1);
    }

    // Where count bytes can be stored at once behind those written before, to be handed over with
    // Advance(count); nullptr when the buffer has not that much room left, and Write must take them.
    unsigned char* Room(std::int64_t count) { return capacity_ - used_ >= count ? buffer_.get() + used_ : nullptr; }
    void Advance(std::int64_t count) { used_ += count; }

    // True once any write has failed; the file then lacks some of the bytes handed over.
    bool Failed() const { return failed_; }

    // Writes what is buffered. True when every byte handed over since the start has reached the
    // file; flushing it to the disk is left to the file's owner.
    bool Finish();

private:
    void Flush();
    void WriteAround(const void* data, std::int64_t count);
    void WriteToFile(const void* data, std::int64_t count);

    fileio::File& file_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::int64_t capacity_;
    std::int64_t used_ = 0;
    std::int64_t written_ = 0;       // bytes handed to the file
    std::int64_t writebackFrom_ = 0; // the first of them the disk has not been asked to take
    bool failed_ = false;
};
