// Runs an APS room's Apply the way the front door will: both files opened here, the patch read
// only, the file for writing unless only checked, the panel emptied at the end.
#pragma once

#include "engine/checksummed/checksummed_apply.h"
#include "engine/io/file_routines.h"
#include "tests/support/test_support.h"

#include <string>
#include <vector>

namespace apsroom {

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
    const ChecksummedRun run{.files = testsupport::Files(),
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

// Runs patch on file in a fresh folder: the outcome, and what the folder then holds.
struct Ran {
    RunOutcome outcome;
    std::string file;
    std::vector<std::string> names;
};

inline Ran RunInFolder(RoomApply apply, const std::string& file, const std::string& patch, RunOptions options = {})
{
    const testsupport::TempDir folder;
    testsupport::WriteFile(folder.Path("target.bin"), file);
    testsupport::WriteFile(folder.Path("patch.aps"), patch);
    testsupport::RecordingPanel panel;
    Ran ran{RunRoom(apply, folder.Path("target.bin"), folder.Path("patch.aps"), panel, options), {}, {}};
    ran.file = testsupport::ReadFile(folder.Path("target.bin"));
    ran.names = testsupport::NamesIn(folder);
    return ran;
}

// The bytes of a little-endian number of size bytes.
inline std::string LittleEndian(std::uint64_t value, int size)
{
    std::string bytes;
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

} // namespace apsroom
