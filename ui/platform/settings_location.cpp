#include "settings_location.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString SettingsFileBesideProgram(const QString& programPath)
{
    const qsizetype nameStart = programPath.lastIndexOf(u'/') + 1;
    const qsizetype dot = programPath.lastIndexOf(u'.');
    const qsizetype stemEnd = dot >= nameStart ? dot : programPath.size();
    return programPath.left(stemEnd) + QStringLiteral(".ini");
}

QString SettingsFilePath(const QString& programPath)
{
    return SettingsFilePath(programPath, [](const QString& folder) {
        const QFileInfo info(folder);
        return info.isDir() && info.isWritable();
    });
}

QString SettingsFilePath(const QString& programPath, const FolderIsWritable& folderIsWritable)
{
    const QString beside = SettingsFileBesideProgram(programPath);
    const QFileInfo besideInfo(beside);
    if (besideInfo.exists() || folderIsWritable(besideInfo.absolutePath()))
        return beside;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/torvex2.ini");
}

} // namespace platform
