// This room's row in the table of rooms (engine/patch_rooms.h): how the front door reaches it.
// Read by patch_rooms.cpp alone, for the row of patch_formats.def that names this folder.
#pragma once

#include "engine/patch_rooms.h"
#include "engine/ebp/apply_ebp.h"
#include "engine/ebp/describe_ebp.h"
#include "engine/ebp/make_ebp.h"

namespace ebp {

// Its first bytes are an IPS patch's: it claims its patches by their JSON tail.
inline constexpr PatchRoom kRoom{
    .format = PatchFormat::Ebp,
    .applyInPlace = Apply,
    .describe = [](const DescribeCall& call, PatchDescription& description) {
        return Describe(call.patch, call.patchLength, call.language, description.lines, call.eachRecord);
    },
    .make = [](const MakeCall& call) {
        return MakeEBP(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                       call.options.metadataPath, MakeOptions{.compact = call.options.compact}, call.notices);
    },
    .claims = Claims,
};

} // namespace ebp
