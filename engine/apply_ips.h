// Applying an IPS patch to a file in place.
#pragma once

#include "progress_panel.h"

#include <string>

// Checks the whole patch against the target, writing nothing; then, when makeBackup is set,
// copies the target to targetPath + ".bak"; then writes every record into the target.
// Returns "" on success, else the message to show, in Thai when languageName is exactly "Thai".
// Both files are held with an exclusive lock for the length of the call, the backup copy
// included; every exit leaves the panel empty and every handle closed. A failure before the
// writing starts leaves the target's bytes as they were and makes no backup. Success is reported
// only once the patched target is on the disk.
std::string ApplyIPS(const std::string& targetPath, const std::string& patchPath, bool makeBackup,
                     ProgressPanel& progressPanel, const std::string& languageName);
