#include "engine/ebp/apply_ebp.h"

#include "engine/ebp/ebp_format.h"
#include "engine/ebp/ebp_patch.h"
#include "engine/ips/apply_in_place.h"
#include "engine/ips/patch_records.h"

#include <algorithm>

namespace ebp {

ApplyResult ApplyEBP(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                     bool makeBackup, ProgressPanel& progressPanel, Language language, Notices* notices)
{
    return ips::ApplyInPlace(files, {kLayout, RecordsEnd}, targetPath, patchPath, makeBackup,
                             ips::Passes::CheckAndApply, progressPanel, language, notices);
}

ApplyResult CheckEBP(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                     ProgressPanel& progressPanel, Language language, Notices* notices)
{
    return ips::ApplyInPlace(files, {kLayout, RecordsEnd}, targetPath, patchPath, false, ips::Passes::CheckOnly,
                             progressPanel, language, notices);
}

ApplyResult Apply(const InPlaceRun& run, bool checkOnly)
{
    return ips::ApplyInPlace({kLayout, RecordsEnd}, run, checkOnly);
}

bool Claims(fileio::File& patch, std::int64_t patchLength)
{
    // Metadata is one JSON object, so the patch ends in its closing brace, maybe before spaces.
    unsigned char tail[64];
    const std::int64_t count = std::min<std::int64_t>(patchLength, sizeof tail);
    if (patch.ReadAt(tail, count, patchLength - count) != count)
        return false;
    std::int64_t last = count - 1;
    while (last >= 0 && (tail[last] == ' ' || tail[last] == '\n' || tail[last] == '\r' || tail[last] == '\t'))
        --last;
    if (last < 0 || tail[last] != '}')
        return false;
    PatchReader reader(patch);
    Parts parts;
    return !ips::ReadHeader(reader, kLayout) && !ReadParts(reader, patchLength, parts) && parts.hasMetadata;
}

} // namespace ebp
