#include "engine/vcdiff/apply_vcdiff.h"

#include "engine/io/replacing_file.h"
#include "engine/vcdiff/patch_layout.h"
#include "engine/vcdiff/segment_readers.h"
#include "engine/vcdiff/target_sink.h"
#include "engine/vcdiff/vcdiff_texts.h"
#include "engine/vcdiff/window_decoder.h"
#include "engine/vcdiff/window_scan.h"

#include <zlib.h>

namespace vcdiff {
namespace {

ApplyError WrongFile(const Text& detail, std::int64_t offset)
{
    return DetailedFailure(ApplyFailure::WrongFileBecause, detail, offset);
}

std::uint32_t Adler32Of(std::span<const unsigned char> bytes)
{
    uLong adler = adler32(0L, Z_NULL, 0);
    // zlib takes at most a uInt's worth a call; a window is far smaller.
    adler = adler32(adler, bytes.data(), static_cast<uInt>(bytes.size()));
    return static_cast<std::uint32_t>(adler);
}

// Makes the windows one after another into sink; each window's buffers are reused by the next.
class WindowRun {
public:
    WindowRun(const ChecksummedRun& run, const FileHeader& header, const PatchSummary& summary, TargetSink& sink)
        : run_(run), header_(header), summary_(summary), sink_(sink), decoders_(header), source_(run.source, run.sourceLength), result_(sink)
    {
    }

    ApplyResult Run()
    {
        WindowHeader window;
        std::uint64_t made = 0;
        for (std::int64_t position = header_.firstWindow; position < run_.patchLength; position = window.end) {
            if (ApplyResult failed = ReadWindowHeader(run_.patch, run_.patchLength, position, header_, window))
                return failed;
            if (ApplyResult failed = Make(window, made))
                return failed;
            made += window.targetLength;
            if (!ReportProgress(run_.panel, static_cast<std::int64_t>(made), static_cast<std::int64_t>(summary_.resultSize)))
                return ApplyError{ApplyFailure::Cancelled};
        }
        return std::nullopt;
    }

private:
    ApplyResult Make(const WindowHeader& window, std::uint64_t made)
    {
        if (ApplyResult failed = ReadSections(run_.patch, decoders_, window, raw_, sections_))
            return failed;
        source_.Start(window.segmentPosition);
        result_.Start(window.segmentPosition);
        SegmentReader& segment = window.FromTarget() ? static_cast<SegmentReader&>(result_) : source_;
        if (ApplyResult failed = DecodeWindow(window, sections_, segment, target_))
            return failed;
        if (window.adler32 && !run_.ignoreChecksums && Adler32Of(target_) != *window.adler32)
            return WrongFile(kAdlerWrong, static_cast<std::int64_t>(made));
        return sink_.Put(target_);
    }

    const ChecksummedRun& run_;
    const FileHeader& header_;
    const PatchSummary& summary_;
    TargetSink& sink_;
    SectionDecoders decoders_;
    FileSegment source_;
    ResultSegment result_;
    std::vector<unsigned char> raw_;
    Sections sections_;
    std::vector<unsigned char> target_;
};

// A check makes every window as apply would; one that copies from the result needs the result
// made before it, so it is built aside, in a file that never takes the place of any.
ApplyResult Check(const ChecksummedRun& run, const FileHeader& header, const PatchSummary& summary)
{
    if (summary.targetWindows == 0) {
        DiscardingSink sink;
        return WindowRun(run, header, summary, sink).Run();
    }
    fileio::ReplacingFile aside(run.files, run.outputPath);
    if (!aside.IsOpen())
        return FileFailure(ApplyFailure::TargetOpening, aside.Cause());
    ResultOutput output(aside.Contents(), static_cast<std::int64_t>(summary.resultSize), run.panel);
    OutputSink sink(output);
    return WindowRun(run, header, summary, sink).Run();
}

} // namespace

ApplyResult Apply(const ChecksummedRun& run, bool checkOnly, RunVerdict&)
{
    FileHeader header;
    if (ApplyResult failed = ReadFileHeader(run.patch, run.patchLength, header))
        return failed;
    PatchSummary summary;
    if (ApplyResult failed = ScanWindows(run.patch, run.patchLength, header, summary))
        return failed;
    if (summary.sourceEnd > static_cast<std::uint64_t>(run.sourceLength))
        return WrongFile(kSourceTooShort, static_cast<std::int64_t>(summary.sourceEnd));
    if (checkOnly)
        return Check(run, header, summary);
    return BuildAndReplace(run, summary.resultSize, [&](ResultOutput& output) {
        OutputSink sink(output);
        return WindowRun(run, header, summary, sink).Run();
    });
}

} // namespace vcdiff
