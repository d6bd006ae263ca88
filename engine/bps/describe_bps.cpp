#include "engine/bps/describe_bps.h"

#include "engine/bps/bps_patch.h"

#include <algorithm>

namespace bps {

ApplyResult Describe(fileio::File& patch, std::int64_t patchLength, ChecksummedSummary& summary)
{
    PatchReader reader(patch);
    Structure structure;
    if (ApplyResult failed = ReadCheckedStructure(patch, patchLength, reader, structure, ReadStructure))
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

} // namespace bps
