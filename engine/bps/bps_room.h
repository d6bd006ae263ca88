// This room's row in the table of rooms (engine/patch_rooms.h): how the front door reaches it.
// Read by patch_rooms.cpp alone, for the row of patch_formats.def that names this folder.
#pragma once

#include "engine/patch_rooms.h"
#include "engine/bps/bps_format.h"
#include "engine/bps/apply_bps.h"
#include "engine/bps/describe_bps.h"
#include "engine/bps/make_bps.h"

namespace bps {

static_assert(MagicIs(PatchFormat::Bps, kMagic));

inline constexpr PatchRoom kRoom{
    .format = PatchFormat::Bps,
    .applyBeside = Apply,
    .describe = [](const DescribeCall& call, PatchDescription& description) {
        return Describe(call.patch, call.patchLength, description.checksummed);
    },
    .make = [](const MakeCall& call) {
        return MakeBPS(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                       call.options.metadataPath, call.notices);
    },
};

} // namespace bps
