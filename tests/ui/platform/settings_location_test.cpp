#include "platform/settings_location.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using platform::SettingsFileBesideProgram;
using platform::SettingsFilePath;

class SettingsLocationTest : public QObject {
    Q_OBJECT

private slots:
    void besideProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no extension") << "/opt/t/torvex2" << "/opt/t/torvex2.ini";
        QTest::newRow("extension") << "/x/a.exe" << "/x/a.ini";
        QTest::newRow("only the last extension") << "/x/a.b.c" << "/x/a.b.ini";
        QTest::newRow("dot in a folder name") << "/x.y/prog" << "/x.y/prog.ini";
        QTest::newRow("trailing dot") << "/x/prog." << "/x/prog.ini";
        QTest::newRow("name without a folder") << "prog.bin" << "prog.ini";
    }

    void besideProgram()
    {
        QFETCH(QString, program);
        QFETCH(QString, expected);
        QCOMPARE(SettingsFileBesideProgram(program), expected);
    }

    // What stands beside the program decides; the program's folder being writable does not.
    void besideOnlyWhenARegularFileIsThere_data()
    {
        QTest::addColumn<QString>("besideIs");
        QTest::addColumn<bool>("expectBeside");
        QTest::newRow("nothing, folder writable") << "nothing" << false;
        QTest::newRow("a regular file") << "regular file" << true;
        QTest::newRow("an empty regular file") << "empty file" << true;
        QTest::newRow("a link to a regular file") << "link to file" << true;
        QTest::newRow("a dangling link") << "dangling link" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("a FIFO") << "fifo" << false;
    }

    void besideOnlyWhenARegularFileIsThere()
    {
        QFETCH(QString, besideIs);
        QFETCH(bool, expectBeside);
        const QTemporaryDir dir;
        const QString program = dir.filePath("torvex2");
        const QString beside = program + ".ini";
        const auto writeFile = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        if (besideIs == "regular file")
            writeFile(beside, "[Options]\nlanguage=Thai\n");
        else if (besideIs == "empty file")
            writeFile(beside, "");
        else if (besideIs == "link to file") {
            writeFile(dir.filePath("elsewhere.ini"), "x");
            QVERIFY(QFile::link(dir.filePath("elsewhere.ini"), beside));
        } else if (besideIs == "dangling link")
            QVERIFY(QFile::link(dir.filePath("missing.ini"), beside));
        else if (besideIs == "folder")
            QVERIFY(QDir().mkdir(beside));
        else if (besideIs == "fifo")
            QCOMPARE(mkfifo(QFile::encodeName(beside).constData(), 0600), 0);
        QCOMPARE(SettingsFilePath(program, "/config", "/home/u"),
                 expectBeside ? beside : QString("/config/Torvex2/torvex2.ini"));
    }

    void configurationFolder_data()
    {
        QTest::addColumn<QString>("xdgConfigHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_CONFIG_HOME set") << "/cfg" << "/home/u" << "/cfg/Torvex2/torvex2.ini";
        QTest::newRow("with a trailing slash") << "/cfg/" << "/home/u" << "/cfg/Torvex2/torvex2.ini";
        QTest::newRow("unset or empty") << "" << "/home/u" << "/home/u/.config/Torvex2/torvex2.ini";
        QTest::newRow("relative, ignored") << "cfg" << "/home/u" << "/home/u/.config/Torvex2/torvex2.ini";
        QTest::newRow("root's home") << "" << "/root" << "/root/.config/Torvex2/torvex2.ini";
    }

    void configurationFolder()
    {
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        const QTemporaryDir dir; // a program folder without a settings file
        QCOMPARE(SettingsFilePath(dir.filePath("torvex2"), xdgConfigHome, home), expected);
    }

    void readsTheEnvironment()
    {
        const QTemporaryDir dir;
        const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", "/from/the/environment");
        const QString chosen = SettingsFilePath(dir.filePath("torvex2"));
        wasSet ? qputenv("XDG_CONFIG_HOME", saved) : qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(chosen, QString("/from/the/environment/Torvex2/torvex2.ini"));
    }
};

QTEST_GUILESS_MAIN(SettingsLocationTest)
#include "settings_location_test.moc"
