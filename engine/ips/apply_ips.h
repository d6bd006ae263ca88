// Applying an IPS patch to a file in place.
#pragma once

#include "engine/apply_result.h"
#include "engine/language.h"
#include "engine/progress_panel.h"

#include <string>

// Checks the whole patch against the target, writing nothing; then, when makeBackup is set,
// copies the target to targetPath + ".bak"; then writes every record into the target.
// Returns nothing on success, else the failure (MessageOf gives its text); language chooses
// the panel's texts. The patch is held shared with other readers and the target without sharing
// for the length of the call, the backup copy included; every exit leaves the panel empty and every handle closed. A failure
// before the writing starts leaves the target's bytes as they were and makes no backup. Success
// is reported only once the patched target is on the disk. A patch that ends in "EOF" and a
// 3-byte length cuts a target that the records leave longer down to that length.
ApplyResult ApplyIPS(const std::string& targetPath, const std::string& patchPath, bool makeBackup,
                     ProgressPanel& progressPanel, Language language);

// The checks of ApplyIPS alone, writing nothing: nothing when ApplyIPS would go on to write the
// patch into the target, else its failure. The target is only read, shared with other readers,
// and refused as ApplyIPS would refuse it when this process may not write it.
ApplyResult CheckIPS(const std::string& targetPath, const std::string& patchPath, ProgressPanel& progressPanel,
                     Language language);
