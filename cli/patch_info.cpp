#include "cli/patch_info.h"

#include "cli/checksummed_info.h"
#include "engine/ips/summary_lines.h"

#include <optional>

namespace cli {
namespace {

std::string TextIn(InfoText text, Language language)
{
    return std::string(TextOf(kInfoTexts, text, language));
}

} // namespace

std::string SummaryText(const PatchSummary& summary, Language language)
{
    std::string text;
    for (const InfoLine& line : ips::SummaryLines(ips::kLayout, summary, language))
        text += line.label + line.value + "\n";
    return text;
}

std::string DescriptionText(const PatchDescription& description, Language language)
{
    if (description.format == PatchFormat::Bps || description.format == PatchFormat::Ups)
        return ChecksummedSummaryText(description.format, description.checksummed, language);
    if (description.lines.empty())
        return SummaryText(description.ips, language);
    std::string text(TextOf(kChecksummedTexts, ChecksummedText::Format, language));
    for (const PatchFormatRow& row : kPatchFormats)
        if (row.format == description.format)
            text += std::string(row.name);
    text += "\n";
    for (const InfoLine& line : description.lines)
        text += line.label + line.value + "\n";
    return text;
}

std::string RecordLine(const ips::Record& record, Language language)
{
    if (record.size > 0)
        return std::to_string(record.offset) + TextIn(InfoText::Data, language) + std::to_string(record.size) + "\n";
    return std::to_string(record.offset) + TextIn(InfoText::Run, language) + std::to_string(record.runLength) + " "
        + std::to_string(record.value) + "\n";
}

} // namespace cli
