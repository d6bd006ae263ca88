// This room's row in the table of rooms (engine/patch_rooms.h): how the front door reaches it.
// Read by patch_rooms.cpp alone, for the row of patch_formats.def that names this folder.
#pragma once

#include "engine/patch_rooms.h"
#include "engine/vcdiff/vcdiff_format.h"
#include "engine/vcdiff/apply_vcdiff.h"
#include "engine/vcdiff/describe_vcdiff.h"

namespace vcdiff {

static_assert(MagicIs(PatchFormat::Vcdiff, kMagic));

// Read, never made.
inline constexpr PatchRoom kRoom{
    .format = PatchFormat::Vcdiff,
    .applyBeside = Apply,
    .describe = [](const DescribeCall& call, PatchDescription& description) {
        return Describe(call.patch, call.patchLength, call.language, description.lines);
    },
};

} // namespace vcdiff
