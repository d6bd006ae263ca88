// This room's row in the table of rooms (engine/patch_rooms.h): how the front door reaches it.
// Read by patch_rooms.cpp alone, for the row of patch_formats.def that names this folder.
#pragma once

#include "engine/patch_rooms.h"
#include "engine/rup/rup_format.h"
#include "engine/rup/apply_rup.h"
#include "engine/rup/describe_rup.h"
#include "engine/rup/make_rup.h"

namespace rup {

static_assert(MagicIs(PatchFormat::Rup, kMagic));

inline constexpr PatchRoom kRoom{
    .format = PatchFormat::Rup,
    .applyBeside = Apply,
    .describe = [](const DescribeCall& call, PatchDescription& description) {
        return Describe(call.patch, call.patchLength, call.language, description.lines);
    },
    .make = [](const MakeCall& call) {
        return MakeRUP(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                       call.options.metadataPath, call.notices);
    },
};

} // namespace rup
