// This room's row in the table of rooms (engine/patch_rooms.h): how the front door reaches it.
// Read by patch_rooms.cpp alone, for the row of patch_formats.def that names this folder.
#pragma once

#include "engine/patch_rooms.h"
#include "engine/ups/ups_format.h"
#include "engine/ups/apply_ups.h"
#include "engine/ups/describe_ups.h"
#include "engine/ups/make_ups.h"

namespace ups {

static_assert(MagicIs(PatchFormat::Ups, kMagic));

inline constexpr PatchRoom kRoom{
    .format = PatchFormat::Ups,
    .applyBeside = Apply,
    .describe = [](const DescribeCall& call, PatchDescription& description) {
        return Describe(call.patch, call.patchLength, description.checksummed);
    },
    .make = [](const MakeCall& call) {
        return MakeUPS(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language, call.notices);
    },
};

} // namespace ups
