// Builds IPS32 patches for tests, a record a call.
#pragma once

#include "engine/ips32/ips32_format.h"
#include "tests/support/test_support.h"

namespace ips32test {

using Patch = testsupport::LayoutPatch<ips32::kLayout>;

} // namespace ips32test
