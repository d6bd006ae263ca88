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
        const std::string program = dir.filePath("torvex2").toStdString();
        const std::string chosen = SettingsFilePath(fileio::PlatformFileSystem(), program);
        {
            QFile beside(dir.filePath("torvex2.ini"));
            QVERIFY(beside.open(QIODevice::WriteOnly));
        }
        const std::string chosenWithAFileBeside = SettingsFilePath(fileio::PlatformFileSystem(), program);
        // Bytes that are not UTF-8 stay as they are, as the folder is spelt on the disk.
        qputenv("XDG_CONFIG_HOME", "/not/utf-8\xff");
        const std::string chosenInAFolderThatIsNotUtf8 = SettingsFilePath(fileio::PlatformFileSystem(), "/none/torvex2");
        wasSet ? qputenv("XDG_CONFIG_HOME", saved) : qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(chosen, std::string("/from/the/environment/Torvex2/torvex2.ini"));
        QCOMPARE(chosenWithAFileBeside, dir.filePath("torvex2.ini").toStdString());
        QCOMPARE(chosenInAFolderThatIsNotUtf8, std::string("/not/utf-8\xff/Torvex2/torvex2.ini"));
    }
};

QTEST_GUILESS_MAIN(SettingsLocationTest)
#include "settings_location_test.moc"
