// Where the settings file lives: beside the program file when a portable install has put one
// there, otherwise in the user's own configuration folder. The rules of both platforms are plain
// functions of what they look at, so that each can be checked on the other.
#pragma once

#include "engine/io/file_system.h"

#include <functional>
#include <string>
#include <string_view>

namespace app {

// Whether a regular file (or a link to one) stands at path.
using IsRegularFile = std::function<bool(const std::string& path)>;

// The file system's answer for a path: a folder, a pipe or a dangling link is none.
bool RegularFileStandsAt(fileio::FileSystem& files, const std::string& path);

// The program path with its extension (from the last "." of the file name on) replaced by
// ".ini", or ".ini" appended when the file name has none. On Linux only "/" ends a folder's name;
// on Windows "\" does too.
std::string LinuxSettingsFileBesideProgram(std::string_view programPath);
std::string WindowsSettingsFileBesideProgram(std::string_view programPath);

// Linux: the file beside the program when isRegularFile says it is there; otherwise
// "Torvex2/torvex2.ini" in the configuration folder: xdgConfigHome when it is an absolute path,
// else "<home>/.config" (a relative value is no configuration folder). The result is cleaned of
// doubled "/", "." and "..". Empty when there is neither such a folder nor an absolute home: the
// settings are then kept nowhere.
std::string LinuxSettingsFilePath(std::string_view programPath, std::string_view xdgConfigHome,
                                  std::string_view home, const IsRegularFile& isRegularFile);

// Windows: the file beside the program when isRegularFile says it is there; otherwise
// "<appData>\Torvex2\torvex2.ini", appData being %APPDATA%. Without an absolute %APPDATA% there is
// no folder of the user's to go to, and the file beside the program is the one.
std::string WindowsSettingsFilePath(std::string_view programPath, std::string_view appData,
                                    const IsRegularFile& isRegularFile);

} // namespace app
