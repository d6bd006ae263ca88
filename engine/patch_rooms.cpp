#include "engine/patch_rooms.h"

// Each format's row of this table, from its room's folder, as the build lists them from
// patch_formats.def.
#include "engine/format_rooms.h"

#include <array>

namespace {

constexpr std::array<PatchRoom, kPatchFormats.size()> kRooms{{
#define PATCH_FORMAT(id, folder, ...) folder::kRoom,
#include "engine/patch_formats.def"
#undef PATCH_FORMAT
}};
// The rows' entry points are held to the table by a test: comparing a function's address is no
// constant expression where the sanitizers instrument the build.
static_assert([] {
    for (std::size_t i = 0; i < kRooms.size(); ++i)
        if (static_cast<std::size_t>(kRooms[i].format) != i)
            return false;
    return true;
}(), "one row per format, in the table's order");

} // namespace

const PatchRoom& RoomOf(PatchFormat format)
{
    return kRooms[static_cast<std::size_t>(format)];
}

PatchFormat FormatOf(OpenPatch& patch)
{
    for (const PatchRoom& room : kRooms)
        if (room.claims && room.claims(patch.file, patch.length))
            return room.format;
    return patch.Format();
}
