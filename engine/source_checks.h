// The checks every maker makes of its two files before it opens anything.
#pragma once

#include "engine/make_result.h"

#include <optional>
#include <string>

// Which of the current and the original file is missing, if any.
std::optional<MakeFailure> MissingSource(const std::string& currentPath, const std::string& originalPath);

// The finished patch replaces whatever stands at the patch path, so a patch path that reaches a
// source file by any spelling or link would destroy it.
bool NamesASource(const std::string& patchPath, const std::string& currentPath, const std::string& originalPath);
