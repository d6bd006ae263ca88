// This room's row in the table of rooms (engine/patch_rooms.h): how the front door reaches it.
// Read by patch_rooms.cpp alone, for the row of patch_formats.def that names this folder.
#pragma once

#include "engine/patch_rooms.h"
#include "engine/ips/ips_format.h"
#include "engine/ips/apply_ips.h"
#include "engine/ips/describe_ips.h"
#include "engine/ips/make_ips.h"

namespace ips {

static_assert(MagicIs(PatchFormat::Ips, kHeader));

inline constexpr PatchRoom kRoom{
    .format = PatchFormat::Ips,
    .applyInPlace = Apply,
    .describe = [](const DescribeCall& call, PatchDescription& description) {
        return Describe(call.patch, call.patchLength, description.ips, call.eachRecord);
    },
    .make = [](const MakeCall& call) {
        return MakeIPS(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                       MakeOptions{.compact = call.options.compact}, call.notices);
    },
};

} // namespace ips
