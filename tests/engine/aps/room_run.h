// Runs an APS room's Apply on bytes written into a fresh folder, for the tests of both APS rooms.
#pragma once

#include "tests/support/room_run.h"
#include "tests/support/test_support.h"

#include <string>
#include <vector>

namespace apsroom {

using testsupport::RoomApply;
using testsupport::RunOptions;
using testsupport::RunOutcome;
using testsupport::RunRoom;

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
