// The layout of a BPS patch, shared by its reader and its writer: "BPS1", the source size, the
// target size, the metadata's size and bytes (variable-length numbers), the actions, and the
// checksum footer (engine/checksummed/checksum_footer.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace bps {

inline constexpr std::string_view kMagic = "BPS1";
inline constexpr std::int64_t kMagicSize = static_cast<std::int64_t>(kMagic.size());

} // namespace bps
