#include "engine/aps_gba/apply_aps_gba.h"

#include "engine/aps_gba/aps_gba_format.h"
#include "engine/aps_gba/aps_gba_patch.h"
#include "engine/aps_gba/aps_gba_texts.h"
#include "engine/aps_gba/crc16.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace aps_gba {
namespace {

enum class Direction { Forward, Reverse, AlreadyPatched };

// The file's kBlockSize bytes from offset, zeros past its end; false when a read fell short.
bool ReadBlock(const ChecksummedRun& run, std::uint64_t offset, unsigned char* block)
{
    const auto length = static_cast<std::uint64_t>(run.sourceLength);
    const auto held = static_cast<std::int64_t>(offset < length ? std::min<std::uint64_t>(kBlockSize, length - offset) : 0);
    if (held > 0 && run.source.ReadAt(block, held, static_cast<std::int64_t>(offset)) != held)
        return false;
    std::fill(block + held, block + kBlockSize, 0);
    return true;
}

ApplyError WrongBecause(const Text& detail, std::int64_t offset)
{
    return DetailedFailure(ApplyFailure::WrongFileBecause, detail, offset);
}

// Which way the file goes: it has one file's size and every block's CRC-16 of it.
ApplyResult Decide(const ChecksummedRun& run, PatchReader& reader, const Header& header, Direction& direction)
{
    const bool ofSource = static_cast<std::uint64_t>(run.sourceLength) == header.sourceSize;
    const bool ofTarget = static_cast<std::uint64_t>(run.sourceLength) == header.targetSize;
    bool forward = ofSource, back = ofTarget;
    std::uint32_t firstMiss = 0;
    std::vector<unsigned char> bytes(kBlockSize);
    reader.Rewind(kHeaderSize);
    BlockReader blocks(reader, kHeaderSize, run.patchLength);
    while (!blocks.Done() && (forward || back)) {
        Block block;
        if (ApplyResult failed = blocks.Next(block, nullptr))
            return failed;
        if (!ReadBlock(run, block.offset, bytes.data()))
            return FileFailure(ApplyFailure::TargetOpening, run.source.Cause());
        const std::uint16_t crc = Crc16(bytes);
        if (forward && crc != block.sourceCrc)
            firstMiss = block.offset;
        forward = forward && crc == block.sourceCrc;
        if (back && !ofSource && crc != block.targetCrc)
            firstMiss = block.offset;
        back = back && crc == block.targetCrc;
    }
    if (forward || (!back && run.ignoreChecksums))
        direction = Direction::Forward;
    else if (back)
        direction = run.reverseAsked ? Direction::Reverse : Direction::AlreadyPatched;
    else if (ofSource || ofTarget)
        return WrongBecause(kBlockWrongText, firstMiss);
    else
        return WrongBecause(kSizeWrongText, header.sourceSize);
    return std::nullopt;
}

// Copies the file's bytes [from, to) into output, zeros past its end; false when a read fell short.
bool CopyPadded(const ChecksummedRun& run, std::uint64_t from, std::uint64_t to, ResultOutput& output)
{
    const auto length = static_cast<std::uint64_t>(run.sourceLength);
    if (from < length && !CopyFromFile(run.source, from, std::min(to, length) - from, output))
        return false;
    for (std::uint64_t zero = std::max(from, length); zero < to; ++zero)
        output.Put(0);
    return true;
}

// The file with every block XORed in, cut to resultSize; each block must come out with the
// CRC-16 the patch gives for it on that side.
ApplyResult Build(const ChecksummedRun& run, PatchReader& reader, bool reverse, std::uint64_t resultSize,
                  ResultOutput& output)
{
    std::vector<unsigned char> bytes(kBlockSize), change(kBlockSize);
    reader.Rewind(kHeaderSize);
    BlockReader blocks(reader, kHeaderSize, run.patchLength);
    std::uint64_t written = 0;
    while (!blocks.Done()) {
        Block block;
        if (ApplyResult failed = blocks.Next(block, change.data()))
            return failed;
        const std::uint64_t start = std::min<std::uint64_t>(block.offset, resultSize);
        if (!CopyPadded(run, written, start, output) || !ReadBlock(run, block.offset, bytes.data()))
            return FileFailure(ApplyFailure::TargetWriting, run.source.Cause());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] ^= change[i];
        if (!run.ignoreChecksums && Crc16(bytes) != (reverse ? block.sourceCrc : block.targetCrc))
            return ApplyError{ApplyFailure::ResultChecksumWrong};
        written = std::min<std::uint64_t>(std::uint64_t{block.offset} + kBlockSize, resultSize);
        for (std::uint64_t at = start; at < written; ++at)
            output.Put(bytes[at - block.offset]);
    }
    if (!CopyPadded(run, written, resultSize, output))
        return FileFailure(ApplyFailure::TargetWriting, run.source.Cause());
    return std::nullopt;
}

} // namespace

ApplyResult Apply(const ChecksummedRun& run, bool checkOnly, RunVerdict& verdict)
{
    PatchReader reader(run.patch);
    Structure structure;
    if (ApplyResult failed = ReadStructure(reader, run.patchLength, structure))
        return failed;
    Direction direction = Direction::Forward;
    if (ApplyResult failed = Decide(run, reader, structure.header, direction))
        return failed;
    verdict.alreadyPatched = direction == Direction::AlreadyPatched;
    verdict.reversed = direction == Direction::Reverse;
    if (checkOnly || verdict.alreadyPatched)
        return std::nullopt;
    const std::uint64_t resultSize = verdict.reversed ? structure.header.sourceSize : structure.header.targetSize;
    return BuildAndReplace(run, resultSize, [&](ResultOutput& output) {
        return Build(run, reader, verdict.reversed, resultSize, output);
    });
}

} // namespace aps_gba
