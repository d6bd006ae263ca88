#include "app/ini_file.h"
#include "tests/ui/window_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

const QString kSections[] = {"File to patch", "IPS to apply", "Current file", "Original file", "IPS to be written"};

QComboBox* Field(TForm1& window, int index)
{
    QComboBox* fields[] = {window.ComboBox1, window.ComboBox2, window.ComboBox3, window.ComboBox4, window.ComboBox5};
    return fields[index];
}

} // namespace

class WindowSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void StartsWithDefaultsWithoutASettingsFile()
    {
        WindowFixture fixture;
        TForm1& window = fixture.Open();
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(Field(window, i)->count(), 0);
            QCOMPARE(Field(window, i)->currentText(), QString());
        }
        QVERIFY(!window.CheckBox1->isChecked());
        QVERIFY(!window.Thai1->isChecked());
        QVERIFY(window.English1->isChecked());
        QCOMPARE(window.PageControl1->currentIndex(), 0);

        fixture.Close();
        const QByteArray written = fixture.ReadSettings();
        QVERIFY(written.contains("[Options]"));
        QVERIFY(!written.contains("[File to patch]")); // an empty list writes no key
        const app::IniFile settings(fileio::PlatformFileSystem(), fixture.SettingsPath().toStdString());
        QCOMPARE(settings.ReadString("Options", "make backup", "?"), std::string("0"));
        QCOMPARE(settings.ReadString("Options", "language", "?"), std::string("English"));
    }

    void LoadsListsOptionsAndLanguage()
    {
        WindowFixture fixture;
        fixture.WriteSettings("[File to patch]\n0=/games/a.bin\n1=/games/b.bin\n"
                              "[IPS to apply]\n0=/patches/a.ips\n"
                              "[Current file]\n0=c0\n[Original file]\n0=o0\n1=o1\n2=o2\n[IPS to be written]\n0=w0\n"
                              "[Options]\nmake backup=1\nlanguage=Thai\n");
        TForm1& window = fixture.Open();
        QCOMPARE(Items(window.ComboBox1), (QStringList{"/games/a.bin", "/games/b.bin"}));
        QCOMPARE(Items(window.ComboBox2), QStringList{"/patches/a.ips"});
        QCOMPARE(Items(window.ComboBox3), QStringList{"c0"});
        QCOMPARE(Items(window.ComboBox4), (QStringList{"o0", "o1", "o2"}));
        QCOMPARE(Items(window.ComboBox5), QStringList{"w0"});
        for (int i = 0; i < 5; ++i)
            QCOMPARE(Field(window, i)->currentText(), QString()); // offered in the lists only
        QVERIFY(window.CheckBox1->isChecked());
        QVERIFY(window.Thai1->isChecked());
        QVERIFY(!window.English1->isChecked());
        QCOMPARE(window.GroupBox1->title(), QString("แฟ้มที่จะถูก IPS : "));
        QVERIFY(ReadyTexts(true).contains(window.StatusPanel(1)->text()));
    }

    void ReadsOptionValuesAsStoredAndWritesThemBackCanonical_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("thai");
        QTest::addColumn<QString>("writtenBackup");
        QTest::addColumn<QString>("writtenLanguage");
        QTest::newRow("2 is checked") << QByteArray("make backup=2\n") << true << false << "1" << "English";
        QTest::newRow("-1 is checked") << QByteArray("make backup=-1\n") << true << false << "1" << "English";
        QTest::newRow("0 is unchecked") << QByteArray("make backup=0\n") << false << false << "0" << "English";
        QTest::newRow("not an integer") << QByteArray("make backup=yes\n") << false << false << "0" << "English";
        QTest::newRow("thai is English") << QByteArray("language=thai\n") << false << false << "0" << "English";
        QTest::newRow("THAI is English") << QByteArray("language=THAI\n") << false << false << "0" << "English";
        QTest::newRow("Thai") << QByteArray("language=Thai\n") << false << true << "0" << "Thai";
        QTest::newRow("key names ignore case") << QByteArray("Make Backup=1\nLANGUAGE=Thai\n") << true << true << "1" << "Thai";
    }
    void ReadsOptionValuesAsStoredAndWritesThemBackCanonical()
    {
        QFETCH(QByteArray, options);
        QFETCH(bool, backup);
        QFETCH(bool, thai);
        QFETCH(QString, writtenBackup);
        QFETCH(QString, writtenLanguage);
        WindowFixture fixture;
        fixture.WriteSettings("[Options]\n" + options);
        TForm1& window = fixture.Open();
        QCOMPARE(window.CheckBox1->isChecked(), backup);
        QCOMPARE(window.Thai1->isChecked(), thai);
        fixture.Close();
        const app::IniFile settings(fileio::PlatformFileSystem(), fixture.SettingsPath().toStdString());
        QCOMPARE(QString::fromStdString(settings.ReadString("Options", "make backup", "?")), writtenBackup);
        QCOMPARE(QString::fromStdString(settings.ReadString("Options", "language", "?")), writtenLanguage);
    }

    // Off unless the settings say otherwise, as in every settings file from before the item.
    void KeepsTheCompactPatchItemInTheOptions_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("compact");
        QTest::newRow("no settings file") << QByteArray() << false;
        QTest::newRow("an older file without the key") << QByteArray("[Options]\nmake backup=1\nlanguage=Thai\n") << false;
        QTest::newRow("on") << QByteArray("[Options]\ncompact patch=1\n") << true;
        QTest::newRow("off") << QByteArray("[Options]\ncompact patch=0\n") << false;
    }
    void KeepsTheCompactPatchItemInTheOptions()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, compact);
        WindowFixture fixture;
        if (!settings.isEmpty())
            fixture.WriteSettings(settings);
        TForm1& window = fixture.Open();
        QCOMPARE(window.Compactpatch1->isChecked(), compact);
        window.Compactpatch1->trigger();
        fixture.Close();
        QCOMPARE(app::IniFile(fileio::PlatformFileSystem(), fixture.SettingsPath().toStdString()).ReadString("Options", "compact patch", "?"),
                 std::string(compact ? "0" : "1"));
    }

    void AListEndsAtTheFirstMissingOrEmptyKey()
    {
        WindowFixture fixture;
        fixture.WriteSettings("[File to patch]\n0=a\n1=b\n3=d\n[IPS to apply]\n0=p\n1=\n2=q\n");
        TForm1& window = fixture.Open();
        QCOMPARE(Items(window.ComboBox1), (QStringList{"a", "b"}));
        QCOMPARE(Items(window.ComboBox2), QStringList{"p"});
        fixture.Close();
        const app::IniFile settings(fileio::PlatformFileSystem(), fixture.SettingsPath().toStdString());
        QCOMPARE(settings.ReadString("File to patch", "0", "?"), std::string("a"));
        QCOMPARE(settings.ReadString("File to patch", "1", "?"), std::string("b"));
        QCOMPARE(settings.ReadString("File to patch", "2", "gone"), std::string("gone"));
        QCOMPARE(settings.ReadString("File to patch", "3", "?"), std::string("d")); // beyond the deleted key: kept
        QCOMPARE(settings.ReadString("IPS to apply", "1", "gone"), std::string("gone"));
        QCOMPARE(settings.ReadString("IPS to apply", "2", "?"), std::string("q"));
    }

    void LoadsAndSavesMoreThanEightEntries()
    {
        WindowFixture fixture;
        QByteArray section = "[Current file]\n";
        for (int i = 0; i < 10; ++i)
            section += QByteArray::number(i) + "=c" + QByteArray::number(i) + "\n";
        fixture.WriteSettings(section);
        TForm1& window = fixture.Open();
        QCOMPARE(window.ComboBox3->count(), 10);
        fixture.Close();
        TForm1& again = fixture.Open();
        QCOMPARE(Items(again.ComboBox3),
                 (QStringList{"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"}));
    }

    void AwkwardPathsAndUntouchedKeysSurviveARoundTrip()
    {
        const QStringList awkward{" leading space", "trailing space ", "a=b.ips", "#hash", ";semicolon",
                                  "\"quoted\"", "C:\\games\\hero.ips", "/เกม/แฟ้ม ไทย.ips"};
        WindowFixture fixture;
        fixture.WriteSettings("[Someone else]\nkept=yes\n");
        TForm1& window = fixture.Open();
        for (int i = 0; i < 5; ++i) {
            for (const QString& path : awkward.mid(0, 7))
                window.UpdateHistory(app::PathField(i), (path + QString::number(i)).toStdString());
        }
        window.UpdateHistory(app::PathField::PatchToWrite, awkward.last().toStdString());
        window.CheckBox1->setChecked(true);
        window.Thai1Click();
        QStringList expected[5];
        for (int i = 0; i < 5; ++i)
            expected[i] = Items(Field(window, i));
        QCOMPARE(expected[4].last(), awkward.last());
        fixture.Close();

        QCOMPARE(app::IniFile(fileio::PlatformFileSystem(), fixture.SettingsPath().toStdString()).ReadString("Someone else", "kept", "?"), std::string("yes"));
        TForm1& again = fixture.Open();
        for (int i = 0; i < 5; ++i)
            QCOMPARE(Items(Field(again, i)), expected[i]);
        QVERIFY(again.CheckBox1->isChecked());
        QVERIFY(again.Thai1->isChecked());
    }

    void ChangesAreWrittenOnlyAtTheEnd()
    {
        WindowFixture fixture;
        TForm1& window = fixture.Open();
        window.ComboBox1->setEditText("typed, never used");
        window.CheckBox1->setChecked(true);
        QVERIFY(!QFileInfo::exists(fixture.SettingsPath()));
        fixture.Close();
        QVERIFY(!fixture.ReadSettings().contains("typed, never used"));
        QVERIFY(app::IniFile(fileio::PlatformFileSystem(), fixture.SettingsPath().toStdString()).ReadBool("Options", "make backup", false));
    }

    void ASettingsFileThatIsNoRegularFileGivesDefaultsAndOneErrorBox_data()
    {
        QTest::addColumn<bool>("fifo");
        // A folder where the file should be: no one, root included, can write it.
        QTest::newRow("folder") << false;
        QTest::newRow("FIFO") << true;
    }
    void ASettingsFileThatIsNoRegularFileGivesDefaultsAndOneErrorBox()
    {
        QFETCH(bool, fifo);
        WindowFixture fixture;
        const QByteArray name = QFile::encodeName(fixture.SettingsPath());
        QVERIFY(fifo ? mkfifo(name.constData(), 0600) == 0 : QDir().mkdir(fixture.SettingsPath()));
        TForm1& window = fixture.Open();
        QVERIFY(!window.Thai1->isChecked());
        QCOMPARE(window.ComboBox1->count(), 0);
        QVERIFY(fixture.messages.isEmpty());
        fixture.Close();
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY2(fixture.messages[0].contains(fixture.SettingsPath()), qPrintable(fixture.messages[0]));
        QCOMPARE(QFileInfo(fixture.SettingsPath()).isFile(), false);
    }
};

QTEST_MAIN(WindowSettingsTest)
#include "window_settings_test.moc"
