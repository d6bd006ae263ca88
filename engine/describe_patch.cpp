#include "engine/describe_patch.h"

#include "engine/patch_rooms.h"
#include "engine/run/patch_opening.h"

ApplyResult DescribePatch(fileio::FileSystem& files, const std::string& patchPath, PatchDescription& description,
                          const std::function<void(const ips::Record&)>& eachRecord, Language language)
{
    description = PatchDescription{};
    OpenPatch patch;
    if (ApplyResult failed = OpenPatchAlone(files, patchPath, patch))
        return failed;
    return DescribeOpenPatch(patch, description, eachRecord, language);
}

ApplyResult DescribeOpenPatch(OpenPatch& patch, PatchDescription& description,
                              const std::function<void(const ips::Record&)>& eachRecord, Language language)
{
    description = PatchDescription{};
    description.read = true;
    description.format = FormatOf(patch);
    // The IPS reading says what is no patch, in its own words.
    const PatchRoom& room = RoomOf(description.format == PatchFormat::None ? PatchFormat::Ips : description.format);
    return room.describe({patch.file, patch.length, language, eachRecord}, description);
}
