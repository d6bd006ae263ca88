// This room's row in the table of rooms (engine/patch_rooms.h): how the front door reaches it.
// Read by patch_rooms.cpp alone, for the row of patch_formats.def that names this folder.
#pragma once

#include "engine/patch_rooms.h"
#include "engine/aps_gba/aps_gba_format.h"
#include "engine/aps_gba/apply_aps_gba.h"
#include "engine/aps_gba/describe_aps_gba.h"
#include "engine/aps_gba/make_aps_gba.h"

namespace aps_gba {

static_assert(MagicIs(PatchFormat::ApsGba, kMagic));

inline constexpr PatchRoom kRoom{
    .format = PatchFormat::ApsGba,
    .applyBeside = Apply,
    .describe = [](const DescribeCall& call, PatchDescription& description) {
        return Describe(call.patch, call.patchLength, call.language, description.lines);
    },
    .make = [](const MakeCall& call) {
        return MakeApsGba(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                          call.notices);
    },
};

} // namespace aps_gba
