// The format of the patch a file holds, read from its first bytes (see patch_format.h).
#pragma once

#include "engine/io/file_system.h"
#include "engine/patch_format.h"

#include <optional>
#include <string>

// PatchFormat::None for a file that is no patch; nothing when the file cannot be opened or read.
std::optional<PatchFormat> PatchFormatOfFile(fileio::FileSystem& files, const std::string& path);
