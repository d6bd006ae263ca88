// Running the VCDIFF room on files as the front door would: both opened, the patch read, the
// target replaced in place (or only checked).
#pragma once

#include "engine/checksummed/checksummed_apply.h"
#include "engine/io/file_routines.h"
#include "engine/vcdiff/apply_vcdiff.h"
#include "tests/support/test_support.h"

#include <string>

namespace vcdifftest {

struct RunOptions {
    bool checkOnly = false;
    bool ignoreChecksums = false;
};

inline ApplyResult RunVcdiff(const std::string& targetPath, const std::string& patchPath, RunOptions options = {},
                             ProgressPanel* panel = nullptr)
{
    fileio::File patch = fileio::File::Open(testsupport::Files(), patchPath, fileio::Access::Read);
    fileio::File target = fileio::File::Open(testsupport::Files(), targetPath,
                                             options.checkOnly ? fileio::Access::Read : fileio::Access::ReadWrite);
    if (!patch.IsOpen() || !target.IsOpen())
        return ApplyError{ApplyFailure::BothMissing};
    const std::int64_t patchLength = patch.SeekEnd();
    const std::int64_t targetLength = target.SeekEnd();
    testsupport::RecordingPanel recording;
    Notices notices;
    const ChecksummedRun run{testsupport::Files(), patch, patchLength, target, targetLength, targetPath, targetPath,
                             false, options.ignoreChecksums, panel ? *panel : recording, notices};
    RunVerdict verdict;
    return vcdiff::Apply(run, options.checkOnly, verdict);
}

} // namespace vcdifftest
