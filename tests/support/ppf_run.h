// One run of ppf::Apply on files at paths, as the front door runs it, for the tests of the PPF room.
#pragma once

#include "engine/ppf/apply_ppf.h"
#include "tests/support/room_run.h"

#include <string>

namespace testsupport {

inline RunOutcome RunPpf(const std::string& target, const std::string& patchPath, RunOptions options = {})
{
    return RunRoom(ppf::Apply, target, patchPath, options);
}

} // namespace testsupport
