// The three paths of one make in a scratch folder, and the panel the maker reports to, for the
// fixtures of the makers' tests.
#pragma once

#include "tests/support/test_support.h"

#include <string>
#include <string_view>

namespace testsupport {

struct MakeFolder {
    explicit MakeFolder(std::string_view patchName) : patch(folder.Path(patchName)) {}

    void WriteSources(const Bytes& currentBytes, const Bytes& originalBytes) const
    {
        WriteFile(current, currentBytes);
        WriteFile(original, originalBytes);
    }

    TempDir folder;
    std::string current = folder.Path("current.bin");
    std::string original = folder.Path("original.bin");
    std::string patch;
    RecordingPanel panel;
};

} // namespace testsupport
