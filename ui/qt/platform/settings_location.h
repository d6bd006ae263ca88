// Where the settings file lives, by the rule of this platform, with what this process sees: its
// environment, its home folder and the files beside the program.
#pragma once

#include "engine/io/file_system.h"

#include <string>

namespace platform {

// app::LinuxSettingsFilePath with XDG_CONFIG_HOME, the home folder and the file system, each path
// in the bytes the system holds it in.
std::string SettingsFilePath(fileio::FileSystem& files, const std::string& programPath);

// This program's own path in the bytes the system holds it in, for the settings file beside it.
std::string ProgramPath(fileio::FileSystem& files);

} // namespace platform
