#include "platform/settings_location.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using platform::SettingsFileBesideProgram;
using platform::SettingsFilePath;

class SettingsLocationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName("Torvex2");
        configFile_ = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/torvex2.ini";
    }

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

    void choosesBesideOrConfigFolder_data()
    {
        QTest::addColumn<bool>("besideExists");
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("expectBeside");
        QTest::newRow("writable folder, no file yet") << false << true << true;
        QTest::newRow("file exists in a read-only folder") << true << false << true;
        QTest::newRow("read-only folder, no file") << false << false << false;
    }

    void choosesBesideOrConfigFolder()
    {
        QFETCH(bool, besideExists);
        QFETCH(bool, folderWritable);
        QFETCH(bool, expectBeside);
        const QTemporaryDir dir;
        const QString program = dir.filePath("torvex2");
        if (besideExists) {
            QFile file(program + ".ini");
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QString askedAbout;
        const QString chosen = SettingsFilePath(program, [&](const QString& folder) {
            askedAbout = folder;
            return folderWritable;
        });
        QCOMPARE(chosen, expectBeside ? program + ".ini" : configFile_);
        if (!askedAbout.isEmpty())
            QCOMPARE(askedAbout, dir.path());
    }

    void realFolderCheck()
    {
        const QTemporaryDir dir;
        QCOMPARE(SettingsFilePath(dir.filePath("torvex2")), dir.filePath("torvex2.ini"));
        QCOMPARE(SettingsFilePath(dir.filePath("missing/torvex2")), configFile_);
    }

private:
    QString configFile_;
};

QTEST_GUILESS_MAIN(SettingsLocationTest)
#include "settings_location_test.moc"
