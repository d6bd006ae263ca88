// A bounded window of the target that records are written into, so that many small records
// cost a few large reads and writes of the target instead of one write each.
//
// The window covers at most kSize bytes of the target. Of those it holds the stretch that the
// claims so far have touched, reading the bytes between them from the target in steps of at
// least kReadStep bytes, and writes back only the stretch from the first to the last byte
// claimed. A claim outside the window, or far from the held stretch, writes back what was
// claimed and starts a new stretch at itself. The outcome is the same as writing every claim
// into the target at once, in the order of the claims.
#pragma once

#include "engine/io/file_routines.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace ips {

class TargetWindow {
public:
    static constexpr std::int64_t kSize = 1 << 20;
    static constexpr std::int64_t kReadStep = 64 << 10;
    // A claim further than this from the held stretch starts a new one: writing the two apart
    // costs less than reading and writing back the bytes between them.
    static constexpr std::int64_t kJoinGap = 2 << 10;

    // keptLength: how many bytes from the start of target hold contents to keep; bytes beyond it
    // are never read: those held but not claimed are zeros, as the gap that a claim past the end
    // leaves reads on the disk. target must stay open while this window is in use.
    TargetWindow(fileio::File& target, std::int64_t keptLength);
    TargetWindow(const TargetWindow&) = delete;
    TargetWindow& operator=(const TargetWindow&) = delete;

    // The place of the count bytes at offset, 1 <= count <= kSize, which the caller then
    // overwrites, every one of them. Null when a read or write of the target failed.
    unsigned char* Claim(std::int64_t offset, std::int64_t count)
    {
        const std::int64_t end = offset + count;
        if ((offset < heldBegin_ || end > heldEnd_) && !Hold(offset, end))
            return nullptr;
        claimedBegin_ = std::min(claimedBegin_, offset);
        claimedEnd_ = std::max(claimedEnd_, end);
        return bytes_.get() + (offset - start_);
    }

    // Writes back what was claimed since the last write-back; false when the write failed.
    bool Flush();

private:
    // Makes [begin, end) held, moving the window first when it lies outside.
    bool Hold(std::int64_t begin, std::int64_t end);
    // Reads the kept part of [begin, end) into the window.
    bool Load(std::int64_t begin, std::int64_t end);

    fileio::File& target_;
    std::int64_t keptLength_;
    // Left uninitialised: the pages of the window that records never reach cost nothing.
    std::unique_ptr<unsigned char[]> bytes_;
    std::int64_t start_ = 0; // the target position of bytes_[0]
    // Target positions; a stretch is empty when it does not end after it begins. Nothing
    // claimed is the widest empty stretch, so that a claim takes its ends as they are.
    static constexpr std::int64_t kNoBegin = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t kNoEnd = std::numeric_limits<std::int64_t>::min();
    std::int64_t heldBegin_ = 0;
    std::int64_t heldEnd_ = 0;
    std::int64_t claimedBegin_ = kNoBegin;
    std::int64_t claimedEnd_ = kNoEnd;
};

} // namespace ips
