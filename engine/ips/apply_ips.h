// Applying an IPS patch to a file in place.
#pragma once

#include "engine/io/file_system.h"
#include "engine/apply_result.h"
#include "engine/texts/language.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"
#include "engine/run/in_place_run.h"

#include <string>

// Checks the whole patch against the target, writing nothing; then, when makeBackup is set,
// copies the target to targetPath + ".bak"; then writes every record into the target.
// Returns nothing on success, else the failure (MessageOf gives its text); language chooses
// the panel's texts. The patch is held shared with other readers and the target without
// sharing for the length of the call, the backup copy included; every exit leaves the panel
// empty and every handle closed. All or nothing: before the first write a journal of the old
// bytes goes to the disk beside the target (see fileio::UndoJournal), and every failure puts
// them back, so a failed call leaves the target's bytes as they were; a backup is made only
// when the whole patch has passed. Success is reported only once the patched target is on the
// disk. A patch that ends in "EOF" and a 3-byte length cuts a target that the records leave
// longer down to that length. A journal that a stopped call left is undone first. What the
// caller should be told besides the outcome goes into notices, when given.
ApplyResult ApplyIPS(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                     bool makeBackup, ProgressPanel& progressPanel, Language language, Notices* notices = nullptr);

// The checks of ApplyIPS alone, writing nothing: nothing when ApplyIPS would go on to write the
// patch into the target, else its failure. The target is only read, shared with other readers,
// and refused as ApplyIPS would refuse it when this process may not write it.
ApplyResult CheckIPS(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                     ProgressPanel& progressPanel, Language language, Notices* notices = nullptr);

namespace ips {

// ApplyIPS (or, with checkOnly, CheckIPS) with the patch already open and both files found.
ApplyResult Apply(const InPlaceRun& run, bool checkOnly);

} // namespace ips
