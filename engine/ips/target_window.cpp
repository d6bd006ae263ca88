#include "engine/ips/target_window.h"

#include <cstring>

namespace ips {

TargetWindow::TargetWindow(fileio::File& target, std::int64_t keptLength)
    : target_(target),
      keptLength_(keptLength),
      bytes_(std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(kSize)))
{
}

bool TargetWindow::Flush()
{
    if (claimedBegin_ >= claimedEnd_)
        return true;
    const std::int64_t count = claimedEnd_ - claimedBegin_;
    if (!target_.WriteAt(bytes_.get() + (claimedBegin_ - start_), count, claimedBegin_))
        return false;
    // Bytes just written are now readable contents, so a later Load may fetch them; rewriting
    // earlier bytes must not shrink the length.
    keptLength_ = std::max(keptLength_, claimedEnd_);
    claimedBegin_ = kNoBegin;
    claimedEnd_ = kNoEnd;
    heldBegin_ = heldEnd_ = 0;
    return true;
}

bool TargetWindow::Hold(std::int64_t begin, std::int64_t end)
{
    const bool held = heldBegin_ < heldEnd_;
    const bool near = begin <= heldEnd_ + kJoinGap && end + kJoinGap >= heldBegin_;
    if (!held || !near || begin < start_ || end > start_ + kSize) {
        // Flush finds the claimed bytes through start_, so it must run before start_ moves.
        if (!Flush())
            return false;
        // Moving forward starts the window at the claim, moving back ends it there, so records
        // in either order keep falling inside it. The claim itself needs no reading.
        start_ = begin >= start_ ? begin : std::max<std::int64_t>(0, end - kSize);
        heldBegin_ = begin;
        heldEnd_ = end;
        return true;
    }
    if (end > heldEnd_) {
        // Only bytes past the held end are read, so claims not yet written survive. Held to 1100,
        // a claim ending at 1200 loads up to 66636.
        const std::int64_t loadEnd = std::min(start_ + kSize, std::max(end, heldEnd_ + kReadStep));
        if (!Load(heldEnd_, loadEnd))
            return false;
        heldEnd_ = loadEnd;
    }
    if (begin < heldBegin_) {
        const std::int64_t loadBegin = std::max(start_, std::min(begin, heldBegin_ - kReadStep));
        if (!Load(loadBegin, heldBegin_))
            return false;
        heldBegin_ = loadBegin;
    }
    return true;
}

bool TargetWindow::Load(std::int64_t begin, std::int64_t end)
{
    // Past the kept bytes lies a gap that a record starting further on leaves: it reads as zeros.
    const std::int64_t keptEnd = std::min(end, keptLength_);
    const std::int64_t zerosBegin = std::max(begin, keptEnd);
    if (zerosBegin < end)
        std::memset(bytes_.get() + (zerosBegin - start_), 0, static_cast<std::size_t>(end - zerosBegin));
    if (keptEnd <= begin)
        return true;
    const std::int64_t count = keptEnd - begin;
    return target_.ReadAt(bytes_.get() + (begin - start_), count, begin) == count;
}

} // namespace ips
