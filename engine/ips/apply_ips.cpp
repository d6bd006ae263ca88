#include "engine/ips/apply_ips.h"

#include "engine/ips/apply_in_place.h"

ApplyResult ApplyIPS(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                     bool makeBackup, ProgressPanel& progressPanel, Language language, Notices* notices)
{
    return ips::ApplyInPlace(files, {ips::kLayout}, targetPath, patchPath, makeBackup, ips::Passes::CheckAndApply,
                             progressPanel, language, notices);
}

ApplyResult CheckIPS(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                     ProgressPanel& progressPanel, Language language, Notices* notices)
{
    return ips::ApplyInPlace(files, {ips::kLayout}, targetPath, patchPath, false, ips::Passes::CheckOnly, progressPanel,
                             language, notices);
}

namespace ips {

ApplyResult Apply(const InPlaceRun& run, bool checkOnly)
{
    return ApplyInPlace({kLayout}, run, checkOnly);
}

} // namespace ips
