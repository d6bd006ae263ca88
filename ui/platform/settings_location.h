// Where the settings file lives: beside the program file, named after it, unless the program's
// folder cannot take it; then in the user's configuration folder.
#pragma once

#include <QString>

#include <functional>

namespace platform {

// The program path with its extension (from the last "." of the file name on) replaced by
// ".ini", or ".ini" appended when the file name has none.
QString SettingsFileBesideProgram(const QString& programPath);

// SettingsFileBesideProgram(programPath) when that file exists or the program's folder is
// writable; otherwise "torvex2.ini" in QStandardPaths::AppConfigLocation (which follows the
// application name, so set the title first). That folder is created when the file is saved.
QString SettingsFilePath(const QString& programPath);

// The same choice with the writability test handed in; the one above passes the real one.
// (The superuser may write to every folder, so tests need this to reach the other branch.)
using FolderIsWritable = std::function<bool(const QString& folder)>;
QString SettingsFilePath(const QString& programPath, const FolderIsWritable& folderIsWritable);

} // namespace platform
