// Making a TST1 patch: the changed file's bytes behind the magic.
#pragma once

#include "engine/io/file_system.h"
#include "engine/make_result.h"
#include "engine/run/progress_panel.h"
#include "engine/texts/language.h"
#include "engine/texts/notices.h"

#include <string>

namespace tst {

MakeResult Make(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath, const std::string& patchPath,
                ProgressPanel& progressPanel, Language language, Notices* notices);

} // namespace tst
