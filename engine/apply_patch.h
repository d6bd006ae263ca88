// The front door for patches of every format: the format is told from the patch's first bytes,
// never from its name, and the call goes to that format's room (patch_rooms.h). A file that is no
// patch of any format goes to the IPS room, which refuses it with its header message.
//
// IPS patches are written into the file in place (engine/ips/apply_ips.h). The other formats'
// results are built in a new file beside the one they replace, checked as far as the format
// can (BPS and UPS carry the sizes and CRC-32s of both files and of themselves), flushed, and only
// then renamed into place, keeping the replaced file's permission bits.
#pragma once

#include "engine/io/file_system.h"
#include "engine/apply_result.h"
#include "engine/check_figures.h"
#include "engine/texts/language.h"
#include "engine/texts/notices.h"
#include "engine/patch_format.h"
#include "engine/run/progress_panel.h"
#include "engine/series/apply_series.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct ApplyOptions {
    // Copy the file as it was to its path with ".bak" appended first.
    bool makeBackup = false;
    // Apply a BPS or UPS patch whatever the CRC-32s of the file and of the result say, and a BPS
    // one to a file longer than its source: for a file with a header ahead of what the patch is
    // for, or a step in a chain of patches. The patch's own CRC-32 is still checked, and the
    // result is still put in place only once it is whole. IPS patches carry no checksums.
    bool ignoreChecksums = false;
    // What ApplyPatches applies the patches to: the file, or the file without its copier header,
    // or behind one.
    series::HeaderChoice header = series::HeaderChoice::AsItIs;
    // Turn a file that already is what the patch makes back into the one it is for, where the
    // format can; without it such a file is left as it is, and told so.
    bool reverse = false;
    // Where the result goes: a new file, which appears only whole once every check has passed,
    // the file given staying as it was; empty for the file itself.
    std::string outputPath{};
    // Let a record that starts past the end of the file write there, the gap filled with zeros
    // (IPS and its kin, which otherwise refuse it).
    bool extend = false;
};

// How a call ended.
struct ApplyOutcome {
    ApplyResult failure{};                  // nothing on success, unless headerFailure
    std::optional<series::HeaderFailure> headerFailure{}; // the header choice does not fit the file
    PatchFormat format = PatchFormat::None; // the patch's, once its first bytes were read (one patch)
    bool reversed = false;                  // the file was turned back into the one the patch is for
    bool alreadyPatched = false;            // the file already was the patch's result: nothing written
    bool checksumsIgnored = false;          // checksums the patches carry were let through, as asked
    bool headerKept = false;                // a copier header stayed that the patches did not see
    // CheckPatches: a patch written in place met a file with a copier header, which it may be
    // meant to miss (--header strip).
    bool headerUnseen = false;
    std::size_t patchNumber = 0;            // the patch that failed, from 1; 0 for the file itself
    std::size_t patchCount = 1;
    Notices notices{};                      // what to tell besides, success or not

    bool Failed() const { return failure || headerFailure; }
};

// The message of a failed outcome: the patch's or the file's, after the patch's number when there
// were several.
std::string MessageOf(const ApplyOutcome& outcome, Language language);

// Applies the patches, in order, to the file at targetPath as one operation: one patch to the file
// as it is straight into it; several, a header choice, a new file for the result, or a file with
// a copier header through a working copy (series::ApplySeries). language chooses the panel's
// texts; every exit leaves the panel empty and every handle closed.
ApplyOutcome ApplyPatches(fileio::FileSystem& files, const std::string& targetPath,
                          const std::vector<std::string>& patchPaths, const ApplyOptions& options,
                          ProgressPanel& progressPanel, Language language);

// Every decision ApplyPatches makes with these options, the copier header's included, writing
// nothing to the file or to a new one: the outcome ApplyPatches would end with. Several patches,
// or one the file's header may be hiding from, go through working copies beside the file, removed
// again. options.makeBackup and options.outputPath are not looked at. figures, when given, get
// what the check read of the file and of the first patch, whether it passed or not.
ApplyOutcome CheckPatches(fileio::FileSystem& files, const std::string& targetPath,
                          const std::vector<std::string>& patchPaths, const ApplyOptions& options,
                          ProgressPanel& progressPanel, Language language, CheckFigures* figures = nullptr);

// Applies the patch at patchPath to the file at targetPath, in place (the header choice aside).
ApplyOutcome ApplyPatch(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                        const ApplyOptions& options, ProgressPanel& progressPanel, Language language);

// Applies the patch at patchPath to the file at sourcePath and puts the result at outputPath,
// which may be sourcePath itself; the source is left as it was otherwise. What stood at
// outputPath stays until the result replaces it, and stays when the call fails. With
// options.makeBackup the source is copied to outputPath + ".bak". A patch written in place (IPS)
// needs outputPath to be sourcePath (else TargetOpening).
ApplyOutcome ApplyPatchInto(fileio::FileSystem& files, const std::string& sourcePath, const std::string& patchPath,
                            const std::string& outputPath, const ApplyOptions& options, ProgressPanel& progressPanel,
                            Language language);

// Every check ApplyPatch makes, the opening of the target for writing included, writing nothing:
// success when ApplyPatch would go on to write; reversed when a UPS patch would apply in reverse.
ApplyOutcome CheckPatch(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                        ProgressPanel& progressPanel, Language language);
