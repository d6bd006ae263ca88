// One run of ppf::Apply on files at paths, opened as the front door opens a patch and the file it
// patches in place, for the tests of the PPF room.
#pragma once

#include "engine/checksummed/checksummed_apply.h"
#include "engine/io/file_routines.h"
#include "engine/ppf/apply_ppf.h"
#include "tests/support/test_support.h"

#include <string>

namespace testsupport {

struct PpfOptions {
    bool checkOnly = false;
    bool reverse = false;
    bool ignoreChecksums = false;
    bool makeBackup = false;
};

struct PpfRunOutcome {
    ApplyResult failure;
    RunVerdict verdict;
    Notices notices;
};

inline PpfRunOutcome RunPpf(const std::string& target, const std::string& patchPath, const PpfOptions& options,
                            ProgressPanel& panel)
{
    PpfRunOutcome outcome;
    fileio::File patch = fileio::File::Open(testsupport::Files(), patchPath, fileio::Access::Read);
    const std::int64_t patchLength = patch.IsOpen() ? patch.SeekEnd() : -1;
    if (patchLength < 0) {
        outcome.failure = FileFailure(ApplyFailure::PatchOpening, patch.Cause());
        return outcome;
    }
    fileio::File source =
        fileio::File::Open(testsupport::Files(), target,
                           options.checkOnly ? fileio::Access::Read : fileio::Access::ReadWrite);
    const std::int64_t sourceLength = source.IsOpen() ? source.SeekEnd() : -1;
    if (sourceLength < 0) {
        outcome.failure = FileFailure(ApplyFailure::TargetOpening, source.Cause());
        return outcome;
    }
    const ChecksummedRun run{testsupport::Files(), patch,   patchLength,         source,
                             sourceLength, target,         target,
                             options.makeBackup, options.ignoreChecksums, panel,
                             outcome.notices, options.reverse};
    outcome.failure = ppf::Apply(run, options.checkOnly, outcome.verdict);
    panel.SetText(""); // the caller's to clear, as the front door does after every format
    return outcome;
}

inline PpfRunOutcome RunPpf(const std::string& target, const std::string& patchPath, const PpfOptions& options = {})
{
    RecordingPanel panel;
    return RunPpf(target, patchPath, options, panel);
}

} // namespace testsupport
