// The rooms that read and write each format of the table in patch_format.h, one row a format:
// how a patch is applied (in place, or its result built beside the file), described, and made.
// A format missing its row does not compile.
#pragma once

#include "engine/io/file_system.h"
#include "engine/apply_result.h"
#include "engine/checksummed/checksummed_apply.h"
#include "engine/describe_patch.h"
#include "engine/make_patch.h"
#include "engine/run/in_place_run.h"
#include "engine/run/patch_opening.h"

#include <cstdint>
#include <functional>
#include <string>

// One call of a maker, as the front door hands it on.
struct MakeCall {
    fileio::FileSystem& files;
    const std::string& currentPath;
    const std::string& originalPath;
    const std::string& patchPath;
    ProgressPanel& panel;
    Language language;
    const MakePatchOptions& options;
    Notices* notices;
};

using EachRecord = std::function<void(const patchrecords::Record&)>;

struct PatchRoom {
    PatchFormat format;
    // Exactly one of the two: a room that writes the patch into the file in place, or one that
    // builds the result beside the file and renames it into its place.
    ApplyResult (*applyInPlace)(const InPlaceRun& run, bool checkOnly);
    ApplyResult (*applyBeside)(const ChecksummedRun& run, bool checkOnly, RunVerdict& verdict);
    ApplyResult (*describe)(fileio::File& patch, std::int64_t patchLength, Language language,
                            PatchDescription& description, const EachRecord& eachRecord);
    MakeResult (*make)(const MakeCall& call); // nullptr for a format that is not made
    // For a format that its first bytes do not tell (its magic is empty), whether the patch is of
    // it though they tell another; nullptr for the others.
    bool (*claims)(fileio::File& patch, std::int64_t patchLength) = nullptr;
};

const PatchRoom& RoomOf(PatchFormat format);

// The format of an open patch: the one its first bytes tell, unless a format they do not tell
// claims it.
PatchFormat FormatOf(OpenPatch& patch);
