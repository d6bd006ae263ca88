// Applying a patch of an IPS-like layout to a file in place: the one way IPS, IPS32 and EBP
// patches go in, told apart only by their layout and by where their records end.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/patch_reader.h"
#include "engine/ips/ips_format.h"
#include "engine/texts/language.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"
#include "engine/run/in_place_run.h"

#include <cstdint>
#include <string>

namespace ips {

// For a layout whose patch may carry more than records after its header: reading from just after
// the header, sets recordsLength to the length of the part read as records and footer (the rest is
// the format's own, and checked here too), or returns why the patch is refused. A format whose
// records and footer take the whole patch has none.
using RecordsPartEnd = ApplyResult (*)(PatchReader& reader, std::int64_t patchLength, std::int64_t& recordsLength);

struct InPlaceFormat {
    const Layout& layout;
    RecordsPartEnd partEnd = nullptr;
};

// Whether a call stops once the patch has passed against the target, or goes on to apply it.
enum class Passes { CheckOnly, CheckAndApply };

// The same with the patch already open and both files found, as the front door hands it on.
ApplyResult ApplyInPlace(const InPlaceFormat& format, const InPlaceRun& run, bool checkOnly);

// ApplyIPS (engine/ips/apply_ips.h) for any IPS-like format, with all its promises; with
// Passes::CheckOnly, CheckIPS.
ApplyResult ApplyInPlace(fileio::FileSystem& files, const InPlaceFormat& format, const std::string& targetPath,
                         const std::string& patchPath, bool makeBackup, Passes passes, ProgressPanel& progressPanel,
                         Language language, Notices* notices);

} // namespace ips
