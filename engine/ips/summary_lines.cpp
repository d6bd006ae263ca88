#include "engine/ips/summary_lines.h"

#include <optional>
#include <string>

namespace ips {
namespace {

std::string Filled(std::string_view text, const Layout& layout)
{
    std::string filled(text);
    if (const std::size_t at = filled.find("%u"); at != std::string::npos)
        filled.replace(at, 2, std::to_string(layout.EofOffset()));
    if (const std::size_t at = filled.find("%s"); at != std::string::npos)
        filled.replace(at, 2, layout.footer);
    return filled;
}

} // namespace

ApplyResult DescribeRecordLines(const Layout& layout, PatchReader& reader, std::int64_t recordsLength,
                                Language language, InfoLines& lines,
                                const std::function<void(const Record&)>& eachRecord)
{
    PatchSummary summary;
    if (ApplyResult failed = DescribeRecords(layout, reader, recordsLength, summary, eachRecord))
        return failed;
    lines = SummaryLines(layout, summary, language);
    return std::nullopt;
}

InfoLines SummaryLines(const Layout& layout, const PatchSummary& summary, Language language)
{
    const auto text = [&](SummaryLabel label) { return Filled(TextOf(kSummaryTexts, label, language), layout); };
    const auto numberOrNone = [&](const std::optional<std::int64_t>& number) {
        return number ? std::to_string(*number) : text(SummaryLabel::None);
    };
    std::optional<std::int64_t> truncation;
    if (summary.truncation)
        truncation = *summary.truncation;
    return {
        {text(SummaryLabel::Records), std::to_string(summary.dataRecords + summary.runLengthRecords)},
        {text(SummaryLabel::DataRecords), std::to_string(summary.dataRecords)},
        {text(SummaryLabel::RunLengthRecords), std::to_string(summary.runLengthRecords)},
        {text(SummaryLabel::LowestOffset), numberOrNone(summary.lowestOffsetWritten)},
        {text(SummaryLabel::HighestOffset), numberOrNone(summary.highestOffsetWritten)},
        {text(SummaryLabel::LengthAtLeast), std::to_string(summary.lengthAtLeast)},
        {text(SummaryLabel::Truncation), numberOrNone(truncation)},
        {text(SummaryLabel::RecordAtEof), text(summary.recordAtEofOffset ? SummaryLabel::Misread : SummaryLabel::No)},
    };
}

} // namespace ips
