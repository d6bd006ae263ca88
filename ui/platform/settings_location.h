// Where the settings file lives: beside the program file when a portable install has put one
// there, otherwise in the user's configuration folder.
#pragma once

#include <QString>

namespace platform {

// The program path with its extension (from the last "." of the file name on) replaced by
// ".ini", or ".ini" appended when the file name has none.
QString SettingsFileBesideProgram(const QString& programPath);

// SettingsFileBesideProgram(programPath) when it is a regular file (or a link to one); otherwise
// "Torvex2/torvex2.ini" in the configuration folder: xdgConfigHome when it is an absolute path,
// else "<home>/.config" (a relative value is no configuration folder). The file's folder is
// created when the file is saved.
QString SettingsFilePath(const QString& programPath, const QString& xdgConfigHome, const QString& home);

// The same, with XDG_CONFIG_HOME and the home folder of this process's environment.
QString SettingsFilePath(const QString& programPath);

} // namespace platform
