#include "engine/make_patch.h"

#include "engine/bps/make_bps.h"
#include "engine/ips/make_ips.h"
#include "engine/ups/make_ups.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

bool EndsWithInAnyCase(std::string_view name, std::string_view ending)
{
    return name.size() >= ending.size()
        && std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
}

} // namespace

PatchFormat MadeFormat(const std::string& patchPath, std::optional<PatchFormat> asked)
{
    if (asked)
        return *asked;
    if (EndsWithInAnyCase(patchPath, ".bps"))
        return PatchFormat::Bps;
    if (EndsWithInAnyCase(patchPath, ".ups"))
        return PatchFormat::Ups;
    return PatchFormat::Ips;
}

MakeResult MakePatch(const std::string& currentPath, const std::string& originalPath, const std::string& patchPath,
                     ProgressPanel& progressPanel, Language language, const MakePatchOptions& options,
                     Notices* notices)
{
    switch (MadeFormat(patchPath, options.format)) {
    case PatchFormat::Bps:
        return MakeBPS(currentPath, originalPath, patchPath, progressPanel, language, options.metadataPath, notices);
    case PatchFormat::Ups:
        return MakeUPS(currentPath, originalPath, patchPath, progressPanel, language, notices);
    case PatchFormat::Ips:
    case PatchFormat::None:
        break;
    }
    return MakeIPS(currentPath, originalPath, patchPath, progressPanel, language,
                   MakeOptions{.compact = options.compact}, notices);
}
