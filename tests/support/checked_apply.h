// Applies a patch to a file in a fresh folder through a room's check and then its apply, so every
// case also shows that a check decides what the apply does.
#pragma once

#include "tests/support/path_entry_points.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

struct CheckedOutcome {
    std::string message;
    Bytes target;                   // the file once the run is over
    std::vector<std::string> names; // in the folder once the run is over
};

inline CheckedOutcome CheckAndApply(CheckOnPaths check, ApplyOnPaths apply, const Bytes& target, const Bytes& patch,
                                    const std::string& patchName)
{
    const TempDir folder;
    const std::string targetPath = folder.Path("target.bin");
    const std::string patchPath = folder.Path(patchName);
    WriteFile(targetPath, target);
    WriteFile(patchPath, patch);
    RecordingPanel panel;
    const std::string checked = ShownMessage(check(Files(), targetPath, patchPath, panel, Language::English, nullptr));
    CheckedOutcome outcome;
    outcome.message = ShownMessage(apply(Files(), targetPath, patchPath, false, panel, Language::English, nullptr));
    EXPECT_EQ(checked, outcome.message) << "a check decides what the apply does";
    EXPECT_EQ(panel.Text(), "");
    outcome.target = ReadFile(targetPath);
    outcome.names = NamesIn(folder);
    return outcome;
}

} // namespace testsupport
