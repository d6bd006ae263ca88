#include "engine/bps/apply_bps.h"

#include "engine/bps/bps_patch.h"

namespace bps {
namespace {

// Writes every action into output. The patch and the file were checked, so the reads fall short
// only when one of them changed meanwhile.
ApplyResult Build(const ChecksummedRun& run, PatchReader& reader, const Structure& structure, ResultOutput& output)
{
    reader.Rewind(structure.actionsPosition);
    NumberReader numbers(reader, structure.actionsPosition, structure.actionsEnd);
    ActionReader actions(numbers, structure.header);
    while (!actions.Done()) {
        Action action;
        if (ApplyResult failed = actions.Next(action))
            return failed;
        switch (action.kind) {
        case ActionKind::SourceRead:
        case ActionKind::SourceCopy:
            if (!CopyFromFile(run.source, action.from, action.length, output))
                return FileFailure(ApplyFailure::TargetWriting, run.source.Cause());
            break;
        case ActionKind::TargetRead:
            for (std::uint64_t left = action.length; left > 0;) {
                std::int64_t count = 0;
                unsigned char* place = output.Room(static_cast<std::int64_t>(left), count);
                if (!numbers.Bytes(place, count))
                    return ApplyError{ApplyFailure::PatchTruncated};
                output.Advance(count);
                left -= static_cast<std::uint64_t>(count);
            }
            break;
        case ActionKind::TargetCopy:
            if (!output.CopyWritten(static_cast<std::int64_t>(action.from), static_cast<std::int64_t>(action.length)))
                return FileFailure(ApplyFailure::TargetWriting, output.Cause());
            break;
        }
    }
    return actions.Finish();
}

} // namespace

ApplyResult Apply(const ChecksummedRun& run, bool checkOnly, RunVerdict& verdict)
{
    PatchReader reader(run.patch);
    Structure structure;
    if (ApplyResult failed = ReadCheckedStructure(run.patch, run.patchLength, reader, structure, ReadStructure))
        return failed;
    const FileFacts expected{structure.header.sourceSize, structure.footer.sourceCrc};
    const std::optional<FileFacts> found = FactsOf(run.source, run.sourceLength, run.panel);
    if (!found)
        return SourceReadFailure(run);
    const bool fits = run.ignoreChecksums ? found->size >= expected.size : *found == expected;
    // The patch's own result: nothing to do. A BPS patch cannot turn it back.
    const FileFacts result{structure.header.targetSize, structure.footer.targetCrc};
    if (!fits && !run.ignoreChecksums && *found == result) {
        verdict.alreadyPatched = true;
        return std::nullopt;
    }
    if (!fits)
        return ApplyError{.failure = ApplyFailure::WrongFile, .expected = expected, .found = *found};
    verdict.resultSize = structure.header.targetSize;
    if (checkOnly)
        return std::nullopt;
    return BuildAndReplace(run, structure.header.targetSize, structure.footer.targetCrc,
                           [&](ResultOutput& output) { return Build(run, reader, structure, output); });
}

} // namespace bps
