#include "engine/ups/describe_ups.h"

#include "engine/ups/ups_patch.h"

namespace ups {

ApplyResult Describe(fileio::File& patch, std::int64_t patchLength, ChecksummedSummary& summary)
{
    PatchReader reader(patch);
    Structure structure;
    if (ApplyResult failed = ReadCheckedStructure(patch, patchLength, reader, structure, ReadStructure))
        return failed;
    summary.source = {structure.inputSize, structure.footer.sourceCrc};
    summary.target = {structure.outputSize, structure.footer.targetCrc};
    summary.patchCrc = structure.footer.patchCrc;
    summary.hunks = structure.hunks;
    return std::nullopt;
}

} // namespace ups
