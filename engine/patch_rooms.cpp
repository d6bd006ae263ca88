#include "engine/patch_rooms.h"

// Each room's entry headers, as the build lists them from the folders patch_formats.def names.
#include "engine/format_rooms.h"

#include <array>

namespace {

using InPlaceApply = ApplyResult (*)(const InPlaceRun&, bool);
using BesideApply = ApplyResult (*)(const ChecksummedRun&, bool, RunVerdict&);
using Describer = ApplyResult (*)(const DescribeCall&, PatchDescription&);
using Maker = MakeResult (*)(const MakeCall&);
using Claimer = bool (*)(fileio::File&, std::int64_t);

// A room's row, its apply in the place its kind takes.
constexpr PatchRoom RoomWith(PatchFormat format, InPlaceApply apply, Describer describe, Maker make, Claimer claims)
{
    return {format, apply, nullptr, describe, make, claims};
}
constexpr PatchRoom RoomWith(PatchFormat format, BesideApply apply, Describer describe, Maker make, Claimer claims)
{
    return {format, nullptr, apply, describe, make, claims};
}

// The first bytes each room writes and reads are the ones the table tells its patches by.
#define PATCH_FORMAT(...)
#define PATCH_ROOM(id, magic, ...) \
    static_assert(MagicIs(PatchFormat::id, magic), #id "'s room spells its first bytes otherwise");
#include "engine/patch_formats.def"
#undef PATCH_ROOM

constexpr std::array<PatchRoom, kPatchFormats.size()> kRooms{{
#define PATCH_ROOM(id, magic, apply, describe, make, claims) RoomWith(PatchFormat::id, apply, describe, make, claims),
#include "engine/patch_formats.def"
#undef PATCH_ROOM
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
