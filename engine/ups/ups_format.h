// The layout of a UPS patch, shared by its reader and its writer: "UPS1", the input size, the
// output size (variable-length numbers), the hunks, and the checksum footer
// (engine/checksummed/checksum_footer.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace ups {

inline constexpr std::string_view kMagic = "UPS1";
inline constexpr std::int64_t kMagicSize = static_cast<std::int64_t>(kMagic.size());

} // namespace ups
