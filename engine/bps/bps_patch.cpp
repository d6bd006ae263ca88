#include "engine/bps/bps_patch.h"

#include "engine/bps/bps_format.h"

namespace bps {
namespace {

// Moves at by a relative offset (low bit the sign, the rest the distance), staying within
// [0, limit]; false when it would leave that.
bool MoveBy(std::uint64_t& at, std::uint64_t relative, std::uint64_t limit)
{
    const std::uint64_t distance = relative >> 1;
    if (relative & 1) {
        if (distance > at)
            return false;
        at -= distance;
        return true;
    }
    if (distance > limit - at)
        return false;
    at += distance;
    return true;
}

} // namespace

ApplyResult ActionReader::Next(Action& action)
{
    std::uint64_t head = 0;
    if (ApplyResult failed = numbers_.Number(head))
        return failed;
    action.kind = static_cast<ActionKind>(head & 3);
    action.length = (head >> 2) + 1;
    if (action.length > header_.targetSize - output_)
        return ApplyError{ApplyFailure::ActionOutOfRange};
    switch (action.kind) {
    case ActionKind::SourceRead:
        if (output_ > header_.sourceSize || action.length > header_.sourceSize - output_)
            return ApplyError{ApplyFailure::ActionOutOfRange};
        action.from = output_;
        break;
    case ActionKind::TargetRead:
        if (action.length > static_cast<std::uint64_t>(numbers_.Left()))
            return ApplyError{ApplyFailure::PatchTruncated};
        break;
    case ActionKind::SourceCopy:
    case ActionKind::TargetCopy: {
        std::uint64_t relative = 0;
        if (ApplyResult failed = numbers_.Number(relative))
            return failed;
        const bool fromSource = action.kind == ActionKind::SourceCopy;
        std::uint64_t& at = fromSource ? sourceCopyAt_ : targetCopyAt_;
        // A SourceCopy stays within the source; a TargetCopy starts in what is written already.
        const std::uint64_t limit = fromSource ? header_.sourceSize : output_;
        if (!MoveBy(at, relative, limit) || (fromSource ? action.length > limit - at : at >= limit))
            return ApplyError{ApplyFailure::ActionOutOfRange};
        action.from = at;
        at += action.length;
        break;
    }
    }
    output_ += action.length;
    return std::nullopt;
}

ApplyResult ActionReader::Finish() const
{
    if (output_ != header_.targetSize)
        return ApplyError{ApplyFailure::PatchTruncated};
    return std::nullopt;
}

ApplyResult ReadStructure(PatchReader& reader, std::int64_t patchLength, Structure& structure)
{
    if (patchLength < kMagicSize + kChecksumFooterSize)
        return ApplyError{ApplyFailure::PatchTruncated};
    structure.actionsEnd = patchLength - kChecksumFooterSize;
    reader.Rewind(kMagicSize);
    NumberReader numbers(reader, kMagicSize, structure.actionsEnd);
    Header& header = structure.header;
    for (std::uint64_t* size : {&header.sourceSize, &header.targetSize, &header.metadataSize})
        if (ApplyResult failed = numbers.Number(*size))
            return failed;
    header.metadataPosition = numbers.Position();
    if (header.metadataSize > static_cast<std::uint64_t>(numbers.Left())
        || !numbers.Bytes(nullptr, static_cast<std::int64_t>(header.metadataSize)))
        return ApplyError{ApplyFailure::PatchTruncated};
    structure.actionsPosition = numbers.Position();

    ActionReader actions(numbers, header);
    structure.actionCounts = {};
    while (!actions.Done()) {
        Action action;
        if (ApplyResult failed = actions.Next(action))
            return failed;
        ++structure.actionCounts[static_cast<std::size_t>(action.kind)];
        if (action.kind == ActionKind::TargetRead
            && !numbers.Bytes(nullptr, static_cast<std::int64_t>(action.length)))
            return ApplyError{ApplyFailure::PatchTruncated};
    }
    if (ApplyResult failed = actions.Finish())
        return failed;

    return ReadChecksumFooter(reader, structure.footer);
}

} // namespace bps
