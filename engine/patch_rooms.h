// The rooms that read and write each format of the table in patch_format.h, one row a format:
// how a patch is applied (in place, or its result built beside the file), described, and made.
// Each room's row is its PATCH_ROOM line in patch_formats.def, beside the format's facts; a
// format whose room has no row does not compile.
#pragma once

#include "engine/io/file_system.h"
#include "engine/apply_result.h"
#include "engine/checksummed/checksummed_apply.h"
#include "engine/describe_patch.h"
#include "engine/ips/make_ips.h"
#include "engine/make_patch.h"
#include "engine/run/in_place_run.h"
#include "engine/run/patch_opening.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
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

using EachRecord = std::function<void(const ips::Record&)>;

// One call of a describer, with the patch open.
struct DescribeCall {
    fileio::File& patch;
    std::int64_t patchLength;
    Language language;
    const EachRecord& eachRecord; // told every record, for the formats made of records
};

struct PatchRoom {
    PatchFormat format;
    // Exactly one of the two: a room that writes the patch into the file in place, or one that
    // builds the result beside the file and renames it into its place.
    ApplyResult (*applyInPlace)(const InPlaceRun& run, bool checkOnly) = nullptr;
    ApplyResult (*applyBeside)(const ChecksummedRun& run, bool checkOnly, RunVerdict& verdict) = nullptr;
    ApplyResult (*describe)(const DescribeCall& call, PatchDescription& description);
    MakeResult (*make)(const MakeCall& call) = nullptr; // nullptr for a format that is not made
    // For a format that its first bytes do not tell (its magic is empty), whether the patch is of
    // it though they tell another; nullptr for the others.
    bool (*claims)(fileio::File& patch, std::int64_t patchLength) = nullptr;
};

// The ways the rooms' describers and makers are called, each adapted once to the row's shape.
template <auto describe>
ApplyResult DescribeIps(const DescribeCall& call, PatchDescription& description)
{
    return describe(call.patch, call.patchLength, description.ips, call.eachRecord);
}
template <auto describe>
ApplyResult DescribeChecksummed(const DescribeCall& call, PatchDescription& description)
{
    return describe(call.patch, call.patchLength, description.checksummed);
}
template <auto describe>
ApplyResult DescribeLines(const DescribeCall& call, PatchDescription& description)
{
    return describe(call.patch, call.patchLength, call.language, description.lines);
}
template <auto describe>
ApplyResult DescribeRecordLines(const DescribeCall& call, PatchDescription& description)
{
    return describe(call.patch, call.patchLength, call.language, description.lines, call.eachRecord);
}
template <auto make>
MakeResult MakePlain(const MakeCall& call)
{
    return make(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                call.notices);
}
template <auto make>
MakeResult MakeWithMetadata(const MakeCall& call)
{
    return make(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                call.options.metadataPath, call.notices);
}
template <auto make>
MakeResult MakeCompactable(const MakeCall& call)
{
    return make(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                MakeOptions{.compact = call.options.compact}, call.notices);
}
template <auto make>
MakeResult MakeCompactableWithMetadata(const MakeCall& call)
{
    return make(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                call.options.metadataPath, MakeOptions{.compact = call.options.compact}, call.notices);
}

const PatchRoom& RoomOf(PatchFormat format);

// Whether a room's own spelling of the first bytes it writes and reads is the table's, which
// tells its patches by them: each room's row names its spelling.
template <typename Bytes>
constexpr bool MagicIs(PatchFormat format, const Bytes& bytes)
{
    const std::string_view magic = RowOf(format).magic;
    if (std::size(bytes) != magic.size())
        return false;
    std::size_t at = 0;
    for (const auto byte : bytes)
        if (static_cast<unsigned char>(byte) != static_cast<unsigned char>(magic[at++]))
            return false;
    return true;
}

// The format of an open patch: the one its first bytes tell, unless a format they do not tell
// claims it.
PatchFormat FormatOf(OpenPatch& patch);
