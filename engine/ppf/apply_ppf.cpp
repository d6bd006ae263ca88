#include "engine/ppf/apply_ppf.h"

#include "engine/ppf/ppf_patch.h"
#include "engine/ppf/ppf_texts.h"
#include "engine/ppf/record_overlay.h"

#include <algorithm>
#include <vector>

namespace ppf {
namespace {

// The stretch compared at a time when telling whether the file already is the result.
constexpr std::int64_t kCompareSize = 64 << 10;

ApplyError WrongFile(const Text& detail, std::int64_t at)
{
    return DetailedFailure(ApplyFailure::WrongFileBecause, detail, at);
}

// Whether every byte the records write already stands in the file, which is then as long as the
// result. Only the stretches that records write are read.
ApplyResult IsResult(const ChecksummedRun& run, const RecordOverlay& overlay, bool& result)
{
    result = overlay.ResultLength(run.sourceLength) == static_cast<std::uint64_t>(run.sourceLength);
    std::vector<unsigned char> patched(kCompareSize);
    std::vector<unsigned char> found(kCompareSize);
    for (std::optional<std::uint64_t> at = overlay.NextWritten(0); result && at; at = overlay.NextWritten(*at)) {
        const std::int64_t count = std::min<std::int64_t>(kCompareSize, run.sourceLength - static_cast<std::int64_t>(*at));
        if (ApplyResult failed = overlay.Fill(run.source, run.sourceLength, *at, patched.data(), count, ApplyFailure::TargetOpening))
            return failed;
        if (run.source.ReadAt(found.data(), count, static_cast<std::int64_t>(*at)) != count)
            return FileFailure(ApplyFailure::TargetOpening, run.source.Cause());
        result = std::equal(patched.begin(), patched.begin() + count, found.begin());
        *at += static_cast<std::uint64_t>(count);
    }
    return std::nullopt;
}

// The checks a 2.0 or 3.0 patch carries of the file it is for.
ApplyResult CheckFile(const ChecksummedRun& run, const Patch& patch)
{
    if (patch.fileSize && *patch.fileSize != static_cast<std::uint64_t>(run.sourceLength))
        return WrongFile(kSizeDiffers, *patch.fileSize);
    if (!patch.blockOffset)
        return std::nullopt;
    const std::int64_t at = *patch.blockOffset;
    if (run.sourceLength - at < kBlockSize)
        return WrongFile(kBlockPastEnd, at);
    std::vector<unsigned char> block(kBlockSize);
    if (run.source.ReadAt(block.data(), kBlockSize, at) != kBlockSize)
        return FileFailure(ApplyFailure::TargetOpening, run.source.Cause());
    if (block != patch.block)
        return WrongFile(kBlockDiffers, at);
    return std::nullopt;
}

ApplyResult Build(const ChecksummedRun& run, const RecordOverlay& overlay, std::uint64_t resultLength)
{
    return BuildAndReplace(run, resultLength, [&](ResultOutput& output) -> ApplyResult {
        for (auto at = static_cast<std::uint64_t>(output.Position()); at < resultLength;
             at = static_cast<std::uint64_t>(output.Position())) {
            std::int64_t count = 0;
            unsigned char* place = output.Room(static_cast<std::int64_t>(resultLength - at), count);
            if (ApplyResult failed = overlay.Fill(run.source, run.sourceLength, at, place, count, ApplyFailure::TargetWriting))
                return failed;
            output.Advance(count);
        }
        return std::nullopt;
    });
}

} // namespace

ApplyResult Apply(const ChecksummedRun& run, bool checkOnly, RunVerdict& verdict)
{
    Patch patch;
    if (ApplyResult failed = ReadPatch(run.patch, run.patchLength, patch))
        return failed;
    const RecordOverlay forward(run.patch, patch, false);
    bool isResult = false;
    if (ApplyResult failed = IsResult(run, forward, isResult))
        return failed;
    if (isResult) {
        if (!run.reverseAsked || patch.records.empty()) {
            verdict.alreadyPatched = true;
            return std::nullopt;
        }
        if (!patch.hasUndo)
            return ApplyError{ApplyFailure::CannotTurnBack};
        verdict.reversed = true;
        if (checkOnly)
            return std::nullopt;
        return Build(run, RecordOverlay(run.patch, patch, true), static_cast<std::uint64_t>(run.sourceLength));
    }
    if (!run.ignoreChecksums)
        if (ApplyResult failed = CheckFile(run, patch))
            return failed;
    if (checkOnly)
        return std::nullopt;
    return Build(run, forward, forward.ResultLength(run.sourceLength));
}

} // namespace ppf
