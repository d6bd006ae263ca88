// This room's row in the table of rooms (engine/patch_rooms.h): how the front door reaches it.
// Read by patch_rooms.cpp alone, for the row of patch_formats.def that names this folder.
#pragma once

#include "engine/patch_rooms.h"
#include "engine/aps_n64/aps_n64_format.h"
#include "engine/aps_n64/apply_aps_n64.h"
#include "engine/aps_n64/describe_aps_n64.h"
#include "engine/aps_n64/make_aps_n64.h"

namespace aps_n64 {

static_assert(MagicIs(PatchFormat::ApsN64, kMagic));

inline constexpr PatchRoom kRoom{
    .format = PatchFormat::ApsN64,
    .applyBeside = Apply,
    .describe = [](const DescribeCall& call, PatchDescription& description) {
        return Describe(call.patch, call.patchLength, call.language, description.lines);
    },
    .make = [](const MakeCall& call) {
        return MakeApsN64(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                          call.options.metadataPath, call.notices);
    },
};

} // namespace aps_n64
