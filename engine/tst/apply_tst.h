// Applying a TST1 patch, for the front door, which has told the format and opened the files.
#pragma once

#include "engine/apply_result.h"
#include "engine/checksummed/checksummed_apply.h"

namespace tst {

// The payload becomes the file, built beside it and put in the place of run.outputPath; with
// checkOnly, nothing is written.
ApplyResult Apply(const ChecksummedRun& run, bool checkOnly, RunVerdict& verdict);

} // namespace tst
