#include "ui/qt/platform/settings_location.h"

#include "app/settings_location_rule.h"
#include "ui/qt/platform/path_text.h"

#include <QCoreApplication>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

// The variable's bytes as they are, which Qt's environment functions would decode; empty when unset.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// $HOME, else the user database's home folder (root and services may run without HOME); empty
// when neither has one.
std::string HomeFolder()
{
    std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? std::string(user->pw_dir) : std::string();
}

} // namespace

std::string SettingsFilePath(fileio::FileSystem& files, const std::string& programPath)
{
    // Qt's own lookup takes a relative XDG_CONFIG_HOME as it stands, which the base-directory
    // rules say to ignore.
    return app::LinuxSettingsFilePath(programPath, Environment("XDG_CONFIG_HOME"), HomeFolder(),
                                      [&files](const std::string& path) {
                                          return app::RegularFileStandsAt(files, path);
                                      });
}

std::string ProgramPath(fileio::FileSystem& files)
{
    // Qt reads the same link but decodes it, so a folder whose name is not UTF-8 would name
    // another place.
    const std::string link = "/proc/self/exe";
    const std::string path = files.ResolvedPath(link);
    return path != link ? path : PathOfText(QCoreApplication::applicationFilePath());
}

} // namespace platform
