#include "ui/qt/platform/settings_location.h"
#include "engine/io/file_system.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::SettingsFilePath;

// The rule itself is the application layer's; this is what the window hands it.
class SettingsLocationTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheEnvironment()
    {
        const QTemporaryDir dir;
        const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", "/from/the/environment");
        const QString chosen = SettingsFilePath(fileio::PlatformFileSystem(), dir.filePath("torvex2"));
        {
            QFile beside(dir.filePath("torvex2.ini"));
            QVERIFY(beside.open(QIODevice::WriteOnly));
        }
        const QString chosenWithAFileBeside = SettingsFilePath(fileio::PlatformFileSystem(), dir.filePath("torvex2"));
        wasSet ? qputenv("XDG_CONFIG_HOME", saved) : qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(chosen, QString("/from/the/environment/Torvex2/torvex2.ini"));
        QCOMPARE(chosenWithAFileBeside, dir.filePath("torvex2.ini"));
    }
};

QTEST_GUILESS_MAIN(SettingsLocationTest)
#include "settings_location_test.moc"
