#include "engine/describe_patch.h"

#include "engine/bps/bps_patch.h"
#include "engine/checksummed_apply.h"
#include "engine/io/file_routines.h"
#include "engine/ups/ups_patch.h"

#include <algorithm>

namespace {

ApplyResult DescribeBps(fileio::File& patch, std::int64_t patchLength, ChecksummedSummary& summary)
{
    PatchReader reader(patch);
    bps::Structure structure;
    if (ApplyResult failed = bps::ReadStructure(reader, patchLength, structure))
        return failed;
    if (ApplyResult failed = CheckPatchChecksum(patch, patchLength, structure.footer.patchCrc))
        return failed;
    summary.source = {structure.header.sourceSize, structure.footer.sourceCrc};
    summary.target = {structure.header.targetSize, structure.footer.targetCrc};
    summary.patchCrc = structure.footer.patchCrc;
    summary.metadataSize = structure.header.metadataSize;
    summary.metadata.resize(static_cast<std::size_t>(std::min<std::uint64_t>(summary.metadataSize, kMetadataShown)));
    const auto shown = static_cast<std::int64_t>(summary.metadata.size());
    if (patch.ReadAt(summary.metadata.data(), shown, structure.header.metadataPosition) != shown)
        return FileFailure(ApplyFailure::PatchOpening, patch.Cause());
    summary.actionCounts = structure.actionCounts;
    return std::nullopt;
}

ApplyResult DescribeUps(fileio::File& patch, std::int64_t patchLength, ChecksummedSummary& summary)
{
    PatchReader reader(patch);
    ups::Structure structure;
    if (ApplyResult failed = ups::ReadStructure(reader, patchLength, structure))
        return failed;
    if (ApplyResult failed = CheckPatchChecksum(patch, patchLength, structure.patchCrc))
        return failed;
    summary.source = {structure.inputSize, structure.inputCrc};
    summary.target = {structure.outputSize, structure.outputCrc};
    summary.patchCrc = structure.patchCrc;
    summary.hunks = structure.hunks;
    return std::nullopt;
}

} // namespace

ApplyResult DescribePatch(const std::string& patchPath, PatchDescription& description,
                          const std::function<void(const patchrecords::Record&)>& eachRecord)
{
    description = PatchDescription{};
    fileio::File patch = fileio::File::Open(patchPath, fileio::Access::Read);
    const std::int64_t patchLength = patch.IsOpen() ? patch.SeekEnd() : -1;
    std::array<unsigned char, kPatchMagicSize> first{};
    const std::int64_t got = patchLength < 0 ? -1 : patch.ReadAt(first.data(), kPatchMagicSize, 0);
    description.format = got < 0 ? PatchFormat::None : PatchFormatOf({first.data(), static_cast<std::size_t>(got)});
    switch (description.format) {
    case PatchFormat::Bps: return DescribeBps(patch, patchLength, description.checksummed);
    case PatchFormat::Ups: return DescribeUps(patch, patchLength, description.checksummed);
    case PatchFormat::Ips:
    case PatchFormat::None: break;
    }
    // The IPS reading says what is missing or cannot be opened, in its own words.
    patch.Close();
    return DescribeIPS(patchPath, description.ips, eachRecord);
}
