// Running the VCDIFF room on files as the front door would: both opened, the patch read, the
// target replaced in place (or only checked).
#pragma once

#include "engine/vcdiff/apply_vcdiff.h"
#include "tests/support/room_run.h"

#include <string>

namespace vcdifftest {

using testsupport::RunOptions;

inline ApplyResult RunVcdiff(const std::string& targetPath, const std::string& patchPath, RunOptions options = {})
{
    return testsupport::RunRoom(vcdiff::Apply, targetPath, patchPath, options).failure;
}

} // namespace vcdifftest
