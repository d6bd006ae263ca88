// The layout of a TST1 patch, shared by its reader and its writer: "TST1", then the bytes of the
// file it makes, which take the place of whatever the file held.
#pragma once

#include <cstdint>
#include <string_view>

namespace tst {

inline constexpr std::string_view kMagic = "TST1";
inline constexpr std::int64_t kPayloadOffset = 4;

} // namespace tst
