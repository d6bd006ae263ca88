/*
 * Tallies what an IPS-like patch writes, without a target. DescribeIPS opens the patch, Describe
 * reads its header, and DescribeRecords goes over the records once to fill the summary through
 * Count. Only when that pass succeeds and a callback was given does it rewind and go over them
 * again, so the callback sees no record of a patch that failed the first pass.
 */
#include "engine/ips/describe_ips.h"

#include "engine/io/file_routines.h"
#include "engine/ips/ips_format.h"
#include "engine/io/patch_reader.h"
#include "engine/run/patch_opening.h"

#include <algorithm>
#include <limits>

namespace {

// Without a target no record starts beyond its end.
constexpr std::int64_t kNoTargetLimit = std::numeric_limits<std::int64_t>::max();

void Count(const ips::Layout& layout, const ips::Record& record, PatchSummary& summary)
{
    // A size of 0 marks a run-length record, whose byte count is in runLength instead.
    const std::int64_t written = record.size > 0 ? record.size : record.runLength;
    ++(record.size > 0 ? summary.dataRecords : summary.runLengthRecords);
    summary.recordAtEofOffset = summary.recordAtEofOffset || record.offset == layout.EofOffset();
    // A run of length 0 is counted as a record but writes nothing, so it must not move the offsets
    // or the length.
    if (written == 0)
        return;
    // Inclusive: 4 bytes at offset 10 end at 13 and need a target of at least 14 bytes.
    const std::int64_t last = record.offset + written - 1;
    summary.lowestOffsetWritten = std::min<std::int64_t>(summary.lowestOffsetWritten.value_or(record.offset), record.offset);
    summary.highestOffsetWritten = std::max(summary.highestOffsetWritten.value_or(last), last);
    summary.lengthAtLeast = std::max(summary.lengthAtLeast, last + 1);
}

} // namespace

namespace ips {

ApplyResult Describe(fileio::File& patch, std::int64_t patchLength, PatchSummary& summary,
                     const std::function<void(const Record&)>& eachRecord)
{
    summary = PatchSummary{};
    PatchReader reader(patch);
    if (ApplyResult failed = ReadHeader(reader, kLayout))
        return failed;
    return DescribeRecords(kLayout, reader, patchLength, summary, eachRecord);
}

ApplyResult DescribeRecords(const Layout& layout, PatchReader& reader, std::int64_t recordsLength,
                            PatchSummary& summary, const std::function<void(const Record&)>& eachRecord)
{
    summary = PatchSummary{};
    reader.Rewind(layout.HeaderSize());
    std::int64_t unbounded = kNoTargetLimit;
    Ending ending;
    if (ApplyResult failed = ReadRecords(reader, layout, recordsLength, unbounded, ending,
                                         [&](const Record& record) { Count(layout, record, summary); }))
        return failed;
    summary.truncation = ending.truncation;
    // The cut comes after the records: if they reach length 100 and the patch truncates to 80,
    // only 80 is certain.
    if (ending.truncation)
        summary.lengthAtLeast = std::min<std::int64_t>(summary.lengthAtLeast, *ending.truncation);
    if (!eachRecord)
        return std::nullopt;

    // The first pass has moved the reader on, so it goes back to the first record, just behind the
    // header.
    reader.Rewind(layout.HeaderSize());
    unbounded = kNoTargetLimit;
    // The patch has passed once, so a failure now means it changed since.
    return ReadRecords(reader, layout, recordsLength, unbounded, ending, eachRecord);
}

} // namespace ips

ApplyResult DescribeIPS(fileio::FileSystem& files, const std::string& patchPath, PatchSummary& summary,
                        const std::function<void(const ips::Record&)>& eachRecord)
{
    summary = PatchSummary{};
    OpenPatch patch;
    if (ApplyResult failed = OpenPatchAlone(files, patchPath, patch))
        return failed;
    return ips::Describe(patch.file, patch.length, summary, eachRecord);
}
