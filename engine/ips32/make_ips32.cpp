#include "engine/ips32/make_ips32.h"

#include "engine/ips/make_ips.h"
#include "engine/ips32/ips32_format.h"

namespace ips32 {

MakeResult MakeIPS32(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                     const std::string& patchPath, ProgressPanel& progressPanel, Language language, Notices* notices)
{
    return ips::MakeInLayout(files, {kLayout, {}, MakeFailure::BeyondIPS32OffsetLimit}, currentPath, originalPath,
                             patchPath, progressPanel, language, {}, notices);
}

} // namespace ips32
