// Where the settings file lives, by the rule of this platform, with what this process sees: its
// environment, its home folder and the files beside the program.
#pragma once

#include "engine/io/file_system.h"

#include <QString>

namespace platform {

// app::LinuxSettingsFilePath with XDG_CONFIG_HOME, the home folder and the file system.
QString SettingsFilePath(fileio::FileSystem& files, const QString& programPath);

} // namespace platform
