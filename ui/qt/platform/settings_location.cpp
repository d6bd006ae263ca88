#include "ui/qt/platform/settings_location.h"

#include "app/settings_location_rule.h"

#include <QDir>

namespace platform {

QString SettingsFilePath(const QString& programPath)
{
    // Qt's own lookup takes a relative XDG_CONFIG_HOME as it stands, which the base-directory
    // rules say to ignore.
    const std::string path = app::LinuxSettingsFilePath(
        programPath.toStdString(), qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(),
        QDir::homePath().toStdString(), app::RegularFileStandsAt);
    return QString::fromStdString(path);
}

} // namespace platform
