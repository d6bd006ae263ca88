#include "engine/make_patch.h"

#include "engine/patch_rooms.h"

PatchFormat MadeFormat(const std::string& patchPath, std::optional<PatchFormat> asked)
{
    if (asked)
        return *asked;
    const PatchFormat named = PatchFormatOfName(patchPath);
    return named != PatchFormat::None && RowOf(named).made ? named : PatchFormat::Ips;
}

MakeResult MakePatch(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                     const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                     const MakePatchOptions& options, Notices* notices)
{
    PatchFormat format = MadeFormat(patchPath, options.format);
    if (format == PatchFormat::None || !RowOf(format).made)
        format = PatchFormat::Ips;
    return RoomOf(format).make(
        {files, currentPath, originalPath, patchPath, progressPanel, language, options, notices});
}
