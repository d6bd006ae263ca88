#include "engine/ebp/describe_ebp.h"

#include "engine/ebp/ebp_format.h"
#include "engine/ebp/ebp_patch.h"
#include "engine/ebp/ebp_texts.h"
#include "engine/ips/describe_ips.h"
#include "engine/ips/summary_lines.h"

#include <array>
#include <string_view>
#include <utility>

namespace ebp {
namespace {

// The members a patch's readers look for, shown under labels of their own.
constexpr std::array<std::pair<std::string_view, Label>, 3> kKnownKeys{{
    {"title", Label::Title},
    {"author", Label::Author},
    {"description", Label::Description},
}};

std::string LabelOf(const std::string& key, Language language)
{
    for (const auto& [known, label] : kKnownKeys)
        if (key == known)
            return std::string(TextOf(kLabels, label, language));
    return key + ": ";
}

} // namespace

ApplyResult Describe(fileio::File& patch, std::int64_t patchLength, Language language, InfoLines& lines,
                     const std::function<void(const ips::Record&)>& eachRecord)
{
    lines.clear();
    PatchReader reader(patch);
    if (ApplyResult failed = ips::ReadHeader(reader, kLayout))
        return failed;
    Parts parts;
    if (ApplyResult failed = ReadParts(reader, patchLength, parts))
        return failed;
    if (ApplyResult failed =
            ips::DescribeRecordLines(kLayout, reader, parts.recordsLength, language, lines, eachRecord))
        return failed;
    if (!parts.hasMetadata)
        lines.push_back({std::string(TextOf(kLabels, Label::Metadata, language)),
                         std::string(TextOf(ips::kSummaryTexts, ips::SummaryLabel::None, language))});
    for (const MetadataField& field : parts.metadata)
        lines.push_back({LabelOf(field.key, language), field.value});
    return std::nullopt;
}

} // namespace ebp
