#include "engine/tst/apply_tst.h"

#include "engine/tst/tst_format.h"

namespace tst {

ApplyResult Apply(const ChecksummedRun& run, bool checkOnly, RunVerdict& verdict)
{
    const auto payload = static_cast<std::uint64_t>(run.patchLength - kPayloadOffset);
    verdict.resultSize = payload;
    if (checkOnly)
        return std::nullopt;
    return BuildAndReplace(run, payload, [&](ResultOutput& output) -> ApplyResult {
        if (!CopyFromFile(run.patch, kPayloadOffset, payload, output))
            return FileFailure(ApplyFailure::PatchOpening, run.patch.Cause());
        return std::nullopt;
    });
}

} // namespace tst
