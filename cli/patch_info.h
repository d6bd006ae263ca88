// The texts of torvex2-cli info: what a patch holds, and its records one a line.
#pragma once

#include "engine/describe_patch.h"

#include "engine/ips/describe_ips.h"
#include "engine/texts/language.h"
#include "engine/texts/text.h"

#include <string>

namespace cli {

// What stands between a record's numbers in its line; the summary's labels are the engine's
// (engine/ips/summary_lines.h).
enum class InfoText {
    Data,
    Run,
};

inline constexpr TextTable<InfoText, 2> kInfoTexts{{
    {InfoText::Data, {" data ", " ข้อมูล "}},
    {InfoText::Run, {" run ", " ค่าซ้ำ "}},
}};
static_assert(OneRowPerCode(kInfoTexts, InfoText::Run));

// One line per figure of the summary, each ending in a line feed.
std::string SummaryText(const PatchSummary& summary, Language language);

// What info shows of a patch of any format: the IPS summary, the BPS or UPS one, or the lines a
// format gives in its own words after its name.
std::string DescriptionText(const PatchDescription& description, Language language);

// "OFFSET data SIZE" or "OFFSET run LENGTH VALUE", in plain decimal, with a line feed.
std::string RecordLine(const ips::Record& record, Language language);

} // namespace cli
