#include "engine/vcdiff/window_scan.h"

#include "engine/vcdiff/vcdiff_texts.h"

#include <algorithm>

namespace vcdiff {

ApplyResult ScanWindows(fileio::File& patch, std::int64_t patchLength, const FileHeader& header, PatchSummary& summary)
{
    summary = PatchSummary{};
    WindowHeader window;
    for (std::int64_t position = header.firstWindow; position < patchLength; position = window.end) {
        if (ApplyResult failed = ReadWindowHeader(patch, patchLength, position, header, window))
            return failed;
        const std::uint64_t segmentEnd = window.segmentPosition + window.segmentSize;
        if (window.FromTarget() && segmentEnd > summary.resultSize)
            return DetailedFailure(ApplyFailure::PatchDamaged, kTargetSegmentAhead, position);
        if (window.FromSource())
            summary.sourceEnd = std::max(summary.sourceEnd, segmentEnd);
        if (summary.resultSize + window.targetLength > static_cast<std::uint64_t>(INT64_MAX))
            return ApplyError{ApplyFailure::PatchNumberBad};
        ++summary.windows;
        summary.sourceWindows += window.FromSource();
        summary.targetWindows += window.FromTarget();
        summary.adlerWindows += window.adler32.has_value();
        summary.resultSize += window.targetLength;
        summary.largestWindow = std::max(summary.largestWindow, window.targetLength);
        summary.compressedSections |= window.compressed;
    }
    return std::nullopt;
}

} // namespace vcdiff
