#include "settings_location.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString SettingsFileBesideProgram(const QString& programPath)
{
    const qsizetype nameStart = programPath.lastIndexOf(u'/') + 1;
    const qsizetype dot = programPath.lastIndexOf(u'.');
    const qsizetype stemEnd = dot >= nameStart ? dot : programPath.size();
    return programPath.left(stemEnd) + QStringLiteral(".ini");
}

QString SettingsFilePath(const QString& programPath, const QString& xdgConfigHome, const QString& home)
{
    const QString beside = SettingsFileBesideProgram(programPath);
    // Only a file someone put there makes an install portable: the program never creates one
    // beside itself, where running it as root would write into a system folder.
    if (QFileInfo(beside).isFile())
        return beside;
    const QString configFolder =
        QDir::isAbsolutePath(xdgConfigHome) ? xdgConfigHome : home + QStringLiteral("/.config");
    return QDir::cleanPath(configFolder + QStringLiteral("/Torvex2/torvex2.ini"));
}

QString SettingsFilePath(const QString& programPath)
{
    // Qt's own lookup takes a relative XDG_CONFIG_HOME as it stands, which the base-directory
    // rules say to ignore.
    return SettingsFilePath(programPath, qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

} // namespace platform
