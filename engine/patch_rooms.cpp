#include "engine/patch_rooms.h"

#include "engine/bps/apply_bps.h"
#include "engine/bps/describe_bps.h"
#include "engine/bps/make_bps.h"
#include "engine/ips/apply_ips.h"
#include "engine/ips/describe_ips.h"
#include "engine/ips/make_ips.h"
#include "engine/ups/apply_ups.h"
#include "engine/ups/describe_ups.h"
#include "engine/ups/make_ups.h"
#include "engine/ebp/make_ebp.h"
#include "engine/ebp/describe_ebp.h"
#include "engine/ebp/apply_ebp.h"
#include "engine/ips32/make_ips32.h"
#include "engine/ips32/describe_ips32.h"
#include "engine/ips32/apply_ips32.h"
#include "engine/vcdiff/describe_vcdiff.h"
#include "engine/vcdiff/apply_vcdiff.h"
#include "engine/aps_gba/make_aps_gba.h"
#include "engine/aps_gba/describe_aps_gba.h"
#include "engine/aps_gba/apply_aps_gba.h"
#include "engine/aps_n64/make_aps_n64.h"
#include "engine/aps_n64/describe_aps_n64.h"
#include "engine/aps_n64/apply_aps_n64.h"
#include "engine/ppf/make_ppf.h"
#include "engine/ppf/describe_ppf.h"
#include "engine/ppf/apply_ppf.h"
#include "engine/rup/make_rup.h"
#include "engine/rup/describe_rup.h"
#include "engine/rup/apply_rup.h"

#include <array>

namespace {

constexpr std::array<PatchRoom, kPatchFormats.size()> kRooms{{
    {PatchFormat::Ips, ips::Apply, nullptr,
     [](fileio::File& patch, std::int64_t length, Language, PatchDescription& description, const EachRecord& each) {
         return ips::Describe(patch, length, description.ips, each);
     },
     [](const MakeCall& call) {
         return MakeIPS(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                        MakeOptions{.compact = call.options.compact}, call.notices);
     }},
    {PatchFormat::Bps, nullptr, bps::Apply,
     [](fileio::File& patch, std::int64_t length, Language, PatchDescription& description, const EachRecord&) {
         return bps::Describe(patch, length, description.checksummed);
     },
     [](const MakeCall& call) {
         return MakeBPS(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                        call.options.metadataPath, call.notices);
     }},
    {PatchFormat::Ups, nullptr, ups::Apply,
     [](fileio::File& patch, std::int64_t length, Language, PatchDescription& description, const EachRecord&) {
         return ups::Describe(patch, length, description.checksummed);
     },
     [](const MakeCall& call) {
         return MakeUPS(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                        call.notices);
     }},
    {PatchFormat::Rup, nullptr, rup::Apply,
     [](fileio::File& patch, std::int64_t length, Language language, PatchDescription& description, const EachRecord&) {
         return rup::Describe(patch, length, language, description.lines);
     },
     [](const MakeCall& call) {
         return MakeRUP(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                        call.options.metadataPath, call.notices);
     }},
    {PatchFormat::Ppf, nullptr, ppf::Apply,
     [](fileio::File& patch, std::int64_t length, Language language, PatchDescription& description, const EachRecord&) {
         return ppf::Describe(patch, length, language, description.lines);
     },
     [](const MakeCall& call) {
         return ppf::MakePPF(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                        call.options.metadataPath, call.notices);
     }},
    {PatchFormat::ApsN64, nullptr, aps_n64::Apply,
     [](fileio::File& patch, std::int64_t length, Language language, PatchDescription& description, const EachRecord&) {
         return aps_n64::Describe(patch, length, language, description.lines);
     },
     [](const MakeCall& call) {
         return MakeApsN64(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                           call.options.metadataPath, call.notices);
     }},
    {PatchFormat::ApsGba, nullptr, aps_gba::Apply,
     [](fileio::File& patch, std::int64_t length, Language language, PatchDescription& description, const EachRecord&) {
         return aps_gba::Describe(patch, length, language, description.lines);
     },
     [](const MakeCall& call) {
         return MakeApsGba(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                           call.notices);
     }},
    {PatchFormat::Vcdiff, nullptr, vcdiff::Apply,
     [](fileio::File& patch, std::int64_t length, Language language, PatchDescription& description, const EachRecord&) {
         return vcdiff::Describe(patch, length, language, description.lines);
     },
     nullptr},
    {PatchFormat::Ips32, ips32::Apply, nullptr,
     [](fileio::File& patch, std::int64_t length, Language language, PatchDescription& description,
        const EachRecord& each) { return ips32::Describe(patch, length, language, description.lines, each); },
     [](const MakeCall& call) {
         return ips32::MakeIPS32(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel,
                                 call.language, call.notices);
     }},
    {PatchFormat::Ebp, ebp::Apply, nullptr,
     [](fileio::File& patch, std::int64_t length, Language language, PatchDescription& description,
        const EachRecord& each) { return ebp::Describe(patch, length, language, description.lines, each); },
     [](const MakeCall& call) {
         return ebp::MakeEBP(call.files, call.currentPath, call.originalPath, call.patchPath, call.panel, call.language,
                             call.options.metadataPath, MakeOptions{.compact = call.options.compact}, call.notices);
     },
     ebp::Claims},
}};
// The rows' entry points are held to the table by a test: comparing a function's address is no
// constant expression where the sanitizers instrument the build.
static_assert([] {
    for (std::size_t i = 0; i < kRooms.size(); ++i)
        if (static_cast<std::size_t>(kRooms[i].format) != i)
            return false;
    return true;
}(), "one row per format, in the table's order");

} // namespace

const PatchRoom& RoomOf(PatchFormat format)
{
    return kRooms[static_cast<std::size_t>(format)];
}

PatchFormat FormatOf(OpenPatch& patch)
{
    for (const PatchRoom& room : kRooms)
        if (room.claims && room.claims(patch.file, patch.length))
            return room.format;
    return patch.Format();
}
