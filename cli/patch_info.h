// The texts of torvex2-cli info: what a patch holds, and its records one a line.
#pragma once

#include "describe_ips.h"

#include <string>

namespace cli {

// One line per figure of the summary, each ending in a line feed.
std::string SummaryText(const PatchSummary& summary, const std::string& language);

// "OFFSET data SIZE" or "OFFSET run LENGTH VALUE", in plain decimal, with a line feed.
std::string RecordLine(const patchrecords::Record& record, const std::string& language);

} // namespace cli
