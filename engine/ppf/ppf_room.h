// This room's row in the table of rooms (engine/patch_rooms.h): how the front door reaches it.
// Read by patch_rooms.cpp alone, for the row of patch_formats.def that names this folder.
#pragma once

#include "engine/patch_rooms.h"
#include "engine/ppf/ppf_format.h"
#include "engine/ppf/apply_ppf.h"
#include "engine/ppf/describe_ppf.h"
#include "engine/ppf/make_ppf.h"

namespace ppf {

static_assert(MagicIs(PatchFormat::Ppf, kMagicOne.substr(0, 3)) && MagicIs(PatchFormat::Ppf, kMagicTwo.substr(0, 3))
              && MagicIs(PatchFormat::Ppf, kMagicThree.substr(0, 3)));

inline constexpr PatchRoom kRoom{
    .format = PatchFormat::Ppf,
    .applyBeside = Apply,
    .describe = [](const DescribeCall& call, PatchDescription& description) {
        return Describe(call.patch, call.patchLength, call.language, description.lines);
    },
    .make = [](const MakeCall& call) {
        return MakePPF(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                       call.options.metadataPath, call.notices);
    },
};

} // namespace ppf
