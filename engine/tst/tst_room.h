// This room's row in the table of rooms (engine/patch_rooms.h): how the front door reaches it.
// Read by patch_rooms.cpp alone, for the row of patch_formats.def that names this folder.
#pragma once

#include "engine/patch_rooms.h"
#include "engine/tst/tst_format.h"
#include "engine/tst/apply_tst.h"
#include "engine/tst/describe_tst.h"
#include "engine/tst/make_tst.h"

namespace tst {

static_assert(MagicIs(PatchFormat::Tst, kMagic));

inline constexpr PatchRoom kRoom{
    .format = PatchFormat::Tst,
    .applyBeside = Apply,
    .describe = [](const DescribeCall& call, PatchDescription& description) {
        return Describe(call.patch, call.patchLength, call.language, description.lines);
    },
    .make = [](const MakeCall& call) {
        return Make(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                    call.notices);
    },
};

} // namespace tst
