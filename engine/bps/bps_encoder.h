// The writing half of the BPS format: the header, the four actions, the footer, each turned into
// bytes as it comes, and the byte cost of every action before it is written, so a parser can
// weigh one action against another by what it really adds to the patch.
#pragma once

#include "engine/bps/bps_format.h"
#include "engine/codec/crc32.h"
#include "engine/codec/variable_number.h"
#include "engine/making/patch_sink.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace bps {

// The bytes of one action's header: its length and kind in one number.
constexpr int HeaderCost(std::uint64_t length)
{
    return codec::VariableNumberSize((length - 1) << 2);
}

// A copy's offset is stored relative to where the last copy of its kind ended, its sign in the
// low bit.
constexpr std::uint64_t SignedOffset(std::int64_t delta)
{
    return delta < 0 ? (static_cast<std::uint64_t>(-delta) << 1) | 1 : static_cast<std::uint64_t>(delta) << 1;
}

// Writes one patch: Start(), then actions that cover the target from its start, then Finish().
// It keeps the two copy positions the format counts offsets from, and the patch's own CRC-32.
class ActionEncoder {
public:
    explicit ActionEncoder(PatchSink& sink) : sink_(sink) {}

    void Start(std::uint64_t sourceSize, std::uint64_t targetSize, std::span<const unsigned char> metadata);

    // What each action would cost now, in patch bytes.
    static constexpr int SourceReadCost(std::uint64_t length) { return HeaderCost(length); }
    int SourceCopyCost(std::uint64_t from, std::uint64_t length) const
    {
        return HeaderCost(length) + codec::VariableNumberSize(SignedOffset(Delta(from, sourceCopyEnd_)));
    }
    int TargetCopyCost(std::uint64_t from, std::uint64_t length) const
    {
        return HeaderCost(length) + codec::VariableNumberSize(SignedOffset(Delta(from, targetCopyEnd_)));
    }

    // The source's bytes at the output position.
    void SourceRead(std::uint64_t length);
    // Bytes given in the patch itself.
    void TargetRead(std::span<const unsigned char> bytes);
    // The same, length bytes given after it in pieces through PutLiterals(), for stretches read
    // from a file a piece at a time.
    void TargetReadHeader(std::uint64_t length);
    void PutLiterals(std::span<const unsigned char> bytes) { Put(bytes); }
    // length bytes of the source from from.
    void SourceCopy(std::uint64_t from, std::uint64_t length);
    // length bytes of the output from from, which lies before the output position; the copy may
    // run into what it writes itself, so from = position - 1 repeats one value.
    void TargetCopy(std::uint64_t from, std::uint64_t length);

    // The footer: the CRC-32s of source, target and of the patch before its last four bytes.
    void Finish(std::uint32_t sourceCrc, std::uint32_t targetCrc);

    std::uint64_t OutputPosition() const { return output_; }
    std::uint64_t SourceCopyEnd() const { return sourceCopyEnd_; }
    std::uint64_t TargetCopyEnd() const { return targetCopyEnd_; }
    // Patch bytes written so far.
    std::uint64_t Size() const { return size_; }

private:
    static constexpr std::int64_t Delta(std::uint64_t to, std::uint64_t from)
    {
        return static_cast<std::int64_t>(to - from);
    }
    void Put(std::span<const unsigned char> bytes);
    void PutNumber(std::uint64_t number);
    void PutHeader(std::uint64_t length, int kind);

    PatchSink& sink_;
    codec::Crc32 crc_;
    std::uint64_t size_ = 0;
    std::uint64_t output_ = 0;
    std::uint64_t sourceCopyEnd_ = 0;
    std::uint64_t targetCopyEnd_ = 0;
};

} // namespace bps
