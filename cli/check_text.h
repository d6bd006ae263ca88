// What torvex2-cli check prints when the patch passes every check against the target.
#pragma once

#include "engine/text.h"

namespace cli {

inline constexpr Text kPatchFitsText{"The patch fits this file.", "ตัว IPS ใช้กับแฟ้มนี้ได้"};

} // namespace cli
