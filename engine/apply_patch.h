// The front door for patches of every format: the format is told from the patch's first bytes,
// never from its name, and the call goes to that format's engine. A file that is none of IPS,
// BPS and UPS goes to the IPS engine, which refuses it with its header message.
//
// IPS patches are written into the file in place (engine/ips/apply_ips.h). BPS and UPS patches
// carry the sizes and CRC-32s of the file they are for, of the result and of themselves: the
// whole patch and the file are checked before anything is written, the result is built in a new
// file beside the one it replaces, checked against the patch's CRC-32 for it, flushed, and only
// then renamed into place, keeping the replaced file's permission bits.
#pragma once

#include "engine/apply_result.h"
#include "engine/language.h"
#include "engine/notices.h"
#include "engine/patch_format.h"
#include "engine/progress_panel.h"

#include <string>

struct ApplyOptions {
    // Copy the file as it was to its path with ".bak" appended first.
    bool makeBackup = false;
    // Apply a BPS or UPS patch whatever the CRC-32s of the file and of the result say, and a BPS
    // one to a file longer than its source: for a file with a header ahead of what the patch is
    // for, or a step in a chain of patches. The patch's own CRC-32 is still checked, and the
    // result is still put in place only once it is whole. IPS patches carry no checksums.
    bool ignoreChecksums = false;
};

// How a call ended.
struct ApplyOutcome {
    ApplyResult failure{};                  // nothing on success
    PatchFormat format = PatchFormat::None; // the patch's, once its first bytes were read
    bool reversed = false;                  // a UPS patch that turned its output back into its input
    Notices notices{};                      // what to tell besides, success or not
};

// Applies the patch at patchPath to the file at targetPath, in place. language chooses the
// panel's texts; every exit leaves the panel empty and every handle closed.
ApplyOutcome ApplyPatch(const std::string& targetPath, const std::string& patchPath, const ApplyOptions& options,
                        ProgressPanel& progressPanel, Language language);

// Applies the patch at patchPath to the file at sourcePath and puts the result at outputPath,
// which may be sourcePath itself; the source is left as it was otherwise. What stood at
// outputPath stays until the result replaces it, and stays when the call fails. With
// options.makeBackup the source is copied to outputPath + ".bak". An IPS patch is written in
// place, so for IPS outputPath must be sourcePath (else TargetOpening).
ApplyOutcome ApplyPatchInto(const std::string& sourcePath, const std::string& patchPath,
                            const std::string& outputPath, const ApplyOptions& options, ProgressPanel& progressPanel,
                            Language language);

// Every check ApplyPatch makes, the opening of the target for writing included, writing nothing:
// success when ApplyPatch would go on to write; reversed when a UPS patch would apply in reverse.
ApplyOutcome CheckPatch(const std::string& targetPath, const std::string& patchPath, ProgressPanel& progressPanel,
                        Language language);
