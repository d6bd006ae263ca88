// Every patch made here has to turn the original into the current file exactly, both as this
// engine reads it (by length) and as the other common tools read it (up to an "EOF" offset).
#pragma once

#include "tests/support/common_ips_reader.h"
#include "tests/support/reference_ips.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// Empty when both readings of patch turn original into current; else what went wrong.
inline std::string ReadingFault(std::string_view patch, const std::string& original, const std::string& current)
{
    const auto differs = [&](const std::string& got) {
        const auto parted = std::mismatch(got.begin(), got.end(), current.begin(), current.end());
        return std::to_string(got.size()) + " bytes instead of " + std::to_string(current.size()) +
               ", first difference at " + std::to_string(parted.first - got.begin());
    };
    const referenceips::Outcome byLength = referenceips::Apply(original, patch);
    if (!byLength.message.empty())
        return "read by length, the patch is refused: " + byLength.message;
    if (byLength.patched != current)
        return "read by length, the patch gives " + differs(byLength.patched);
    const std::optional<std::string> byEof = commonips::Apply(original, patch);
    if (!byEof)
        return "read up to an EOF offset, the patch is refused";
    if (*byEof != current)
        return "read up to an EOF offset, the patch gives " + differs(*byEof);
    return {};
}

} // namespace testsupport
