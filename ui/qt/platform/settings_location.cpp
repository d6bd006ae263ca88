#include "ui/qt/platform/settings_location.h"

#include "app/settings_location_rule.h"


#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

// $HOME, else the user database's home folder (root and services may run without HOME); empty
// when neither has one.
std::string HomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home.toStdString();
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? std::string(user->pw_dir) : std::string();
}

} // namespace

QString SettingsFilePath(fileio::FileSystem& files, const QString& programPath)
{
    // Qt's own lookup takes a relative XDG_CONFIG_HOME as it stands, which the base-directory
    // rules say to ignore.
    const std::string path = app::LinuxSettingsFilePath(
        programPath.toStdString(), qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(),
        HomeFolder(), [&files](const std::string& path) {
            return app::RegularFileStandsAt(files, path);
        });
    return QString::fromStdString(path);
}

} // namespace platform
