#include "engine/ips32/apply_ips32.h"

#include "engine/ips/apply_in_place.h"
#include "engine/ips32/ips32_format.h"

namespace ips32 {

ApplyResult ApplyIPS32(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                       bool makeBackup, ProgressPanel& progressPanel, Language language, Notices* notices)
{
    return ips::ApplyInPlace(files, {kLayout}, targetPath, patchPath, makeBackup, ips::Passes::CheckAndApply,
                             progressPanel, language, notices);
}

ApplyResult CheckIPS32(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                       ProgressPanel& progressPanel, Language language, Notices* notices)
{
    return ips::ApplyInPlace(files, {kLayout}, targetPath, patchPath, false, ips::Passes::CheckOnly, progressPanel,
                             language, notices);
}

ApplyResult Apply(const InPlaceRun& run, bool checkOnly)
{
    return ips::ApplyInPlace({kLayout}, run, checkOnly);
}

} // namespace ips32
