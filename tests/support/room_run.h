// Runs a checksummed room's Apply on files at paths the way the front door does: the patch opened
// read only, the file for writing unless only checked, the panel emptied at the end.
#pragma once

#include "engine/checksummed/checksummed_apply.h"
#include "engine/io/file_routines.h"
#include "tests/support/test_support.h"

#include <string>

namespace testsupport {

using RoomApply = ApplyResult (*)(const ChecksummedRun&, bool, RunVerdict&);

struct RunOptions {
    bool checkOnly = false;
    bool makeBackup = false;
    bool ignoreChecksums = false;
    bool reverseAsked = false;
};

struct RunOutcome {
    ApplyResult failure;
    RunVerdict verdict;
    Notices notices;
};

inline RunOutcome RunRoom(RoomApply apply, const std::string& target, const std::string& patchPath,
                          ProgressPanel& panel, RunOptions options = {})
{
    RunOutcome outcome;
    fileio::File patch = fileio::File::Open(Files(), patchPath, fileio::Access::Read);
    const std::int64_t patchLength = patch.IsOpen() ? patch.SeekEnd() : -1;
    if (patchLength < 0) {
        outcome.failure = FileFailure(ApplyFailure::PatchOpening, patch.Cause());
        return outcome;
    }
    fileio::File source =
        fileio::File::Open(Files(), target, options.checkOnly ? fileio::Access::Read : fileio::Access::ReadWrite);
    const std::int64_t sourceLength = source.IsOpen() ? source.SeekEnd() : -1;
    if (sourceLength < 0) {
        outcome.failure = FileFailure(ApplyFailure::TargetOpening, source.Cause());
        return outcome;
    }
    const ChecksummedRun run{.files = Files(),
                             .patch = patch,
                             .patchLength = patchLength,
                             .source = source,
                             .sourceLength = sourceLength,
                             .sourcePath = target,
                             .outputPath = target,
                             .makeBackup = options.makeBackup,
                             .ignoreChecksums = options.ignoreChecksums,
                             .panel = panel,
                             .notices = outcome.notices,
                             .reverseAsked = options.reverseAsked};
    outcome.failure = apply(run, options.checkOnly, outcome.verdict);
    panel.SetText(""); // as the front door leaves it
    return outcome;
}

inline RunOutcome RunRoom(RoomApply apply, const std::string& target, const std::string& patchPath,
                          RunOptions options = {})
{
    RecordingPanel panel;
    return RunRoom(apply, target, patchPath, panel, options);
}

} // namespace testsupport
