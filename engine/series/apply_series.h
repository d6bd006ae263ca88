// Several patches applied to one file as one operation, and patches applied to a file without its
// copier header, or to a file given one for a while. The patches go, in their order, into a
// working copy beside the file, each checked against the copy as the ones before it left it; only
// once all of them have gone in does the copy take the file's place, in one rename. So a patch
// that fails, whichever it is, leaves the file as it was, byte for byte.
#pragma once

#include "engine/io/file_system.h"
#include "engine/apply_result.h"
#include "engine/io/file_routines.h"
#include "engine/texts/language.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace series {

// What the patches are applied to.
enum class HeaderChoice {
    AsItIs, // the whole file
    Strip,  // the file without its copier header, which stays in place
    Add,    // the file behind a header of 512 zeros, dropped again afterwards
};

// Why a header choice does not fit the file (see HasCopierHeader).
enum class HeaderFailure {
    NoHeader,
    HeaderPresent,
    AddedHeaderCut, // the patches cut the file to less than the header added for them
};

struct SeriesError {
    // The patch that failed, counted from 1 among patchCount; 0 when the file itself failed.
    std::size_t patchNumber = 0;
    std::size_t patchCount = 0;
    std::variant<ApplyError, HeaderFailure> failure;
};

using SeriesResult = std::optional<SeriesError>; // nothing on success

struct SeriesOptions {
    bool makeBackup = false; // the file as it was, before any patch, at targetPath + ".bak"
    HeaderChoice header = HeaderChoice::AsItIs;
    // Each BPS or UPS patch goes in whatever the CRC-32s say (see ApplyOptions).
    bool ignoreChecksums = false;
    // Each patch turns a file that already is its result back, where its format can.
    bool reverse = false;
    // Where the result goes: a new file, the file at targetPath only read and no backup made;
    // empty for the file itself. It must not name the file, a patch or the backup.
    std::string outputPath{};
    // A record of IPS and its kin may start past the end, the gap filled with zeros.
    bool extend = false;
    // Every check and every patch into the working copies, nothing put in place: what the run
    // would end with.
    bool checkOnly = false;
};

// What a run tells besides its failure.
struct SeriesDone {
    // On success: a copier header stayed that the patches did not see.
    bool headerKept = false;
    // On success: every patch found the file already as it makes it, and nothing was written.
    bool alreadyPatched = false;
    bool reversed = false; // a patch turned the file back into the one it is for
    Notices notices;       // what to tell besides, success or not
};

// Applies every patch at patchPaths (at least one), in order, to the file at targetPath, as one
// operation (see above), each by the format its first bytes tell. The panel shows the checking
// text, then each patch's progress; every exit leaves it empty. The file keeps its permission
// bits. Nothing on success, else the first failure.
//
// With HeaderChoice::AsItIs, a file with a copier header that a BPS or UPS patch finds to be the
// wrong file is tried once more without its header; when the patches fit it so, they go in there
// and the header stays; done.headerKept tells so (as it does with HeaderChoice::Strip).
//
// heldTarget, when given, is the file at targetPath as the caller opened it for reading, or tried
// to: the run reads it instead of opening it again.
SeriesResult ApplySeries(fileio::FileSystem& files, const std::string& targetPath,
                         const std::vector<std::string>& patchPaths, const SeriesOptions& options, SeriesDone& done,
                         ProgressPanel& progressPanel, Language language, fileio::File* heldTarget = nullptr);

// Whether the patches need ApplySeries: more than one patch, a header choice other than the file
// as it is, a new file for the result, or a copier header that the one patch might be meant to
// miss, told by the file's length (nothing when it could not be read).
bool SeriesNeeded(const std::string& targetPath, std::optional<std::int64_t> targetLength, std::size_t patchCount,
                  const SeriesOptions& options);

} // namespace series
