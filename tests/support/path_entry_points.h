// The shape of a room's apply and check that take the file and the patch by path, so that a
// harness can run any such room.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/file_system.h"
#include "engine/run/progress_panel.h"
#include "engine/texts/language.h"
#include "engine/texts/notices.h"

#include <string>

namespace testsupport {

using ApplyOnPaths = ApplyResult (*)(fileio::FileSystem&, const std::string&, const std::string&, bool,
                                     ProgressPanel&, Language, Notices*);
using CheckOnPaths = ApplyResult (*)(fileio::FileSystem&, const std::string&, const std::string&, ProgressPanel&,
                                     Language, Notices*);

} // namespace testsupport
