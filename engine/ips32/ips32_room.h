// This room's row in the table of rooms (engine/patch_rooms.h): how the front door reaches it.
// Read by patch_rooms.cpp alone, for the row of patch_formats.def that names this folder.
#pragma once

#include "engine/patch_rooms.h"
#include "engine/ips32/ips32_format.h"
#include "engine/ips32/apply_ips32.h"
#include "engine/ips32/describe_ips32.h"
#include "engine/ips32/make_ips32.h"

namespace ips32 {

static_assert(MagicIs(PatchFormat::Ips32, kHeader));

inline constexpr PatchRoom kRoom{
    .format = PatchFormat::Ips32,
    .applyInPlace = Apply,
    .describe = [](const DescribeCall& call, PatchDescription& description) {
        return Describe(call.patch, call.patchLength, call.language, description.lines, call.eachRecord);
    },
    .make = [](const MakeCall& call) {
        return MakeIPS32(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                         call.notices);
    },
};

} // namespace ips32
