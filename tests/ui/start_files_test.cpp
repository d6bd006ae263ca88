#include "engine/ips/apply_ips.h"
#include "engine/texts/apply_texts.h"
#include "ui/qt/start_files.h"
#include "tests/ui/window_fixture.h"

namespace {

class SilentPanel : public ProgressPanel {
public:
    void SetText(std::string_view) override {}
    void ProcessMessages() override {}
};

} // namespace

class StartFilesTest : public QObject {
    Q_OBJECT

private slots:
    void SortsTheArgumentsIntoTheApplyFields_data()
    {
        QTest::addColumn<QStringList>("arguments"); // names inside the scratch folder; "+" marks one written there
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("patch");
        QTest::newRow("nothing") << QStringList{} << "" << "";
        QTest::newRow("a patch") << QStringList{"+fix.ips"} << "" << "fix.ips";
        QTest::newRow("a patch named in capitals") << QStringList{"+FIX.IPS"} << "" << "FIX.IPS";
        QTest::newRow("a missing patch") << QStringList{"gone.ips"} << "" << "gone.ips";
        QTest::newRow("a patch without the extension") << QStringList{"+patch data"} << "" << "patch data";
        QTest::newRow("a patch name over other bytes") << QStringList{"+notes.ips"} << "" << "notes.ips";
        QTest::newRow("a file to patch") << QStringList{"+game.bin"} << "game.bin" << "";
        QTest::newRow("a missing file to patch") << QStringList{"gone.bin"} << "gone.bin" << "";
        QTest::newRow("ips inside the name only") << QStringList{"+fix.ips.bak"} << "fix.ips.bak" << "";
        QTest::newRow("both, patch first") << QStringList{"+fix.ips", "+game.bin"} << "game.bin" << "fix.ips";
        QTest::newRow("the first of each kind")
            << QStringList{"+game.bin", "+fix.ips", "other.bin", "other.ips"} << "game.bin" << "fix.ips";
        QTest::newRow("an empty argument is passed over") << QStringList{"", "+game.bin"} << "game.bin" << "";
    }
    void SortsTheArgumentsIntoTheApplyFields()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, target);
        QFETCH(QString, patch);
        WindowFixture fixture;
        const auto inFolder = [&](const QString& name) { return name.isEmpty() ? name : fixture.Path(name); };
        std::vector<std::string> paths;
        for (QString name : arguments) {
            if (name.startsWith('+')) {
                name.remove(0, 1);
                const bool patchBytes = name == "patch data" || name == "fix.ips" || name == "FIX.IPS";
                fixture.WriteFile(fixture.Path(name), patchBytes ? QByteArray("PATCHEOF") : QByteArray("plain text\n"));
            }
            paths.push_back(inFolder(name).toStdString());
        }
        const app::StartFiles files = StartFilesFromArguments(testsupport::Files(), paths);
        QCOMPARE(QString::fromStdString(files.target), inFolder(target));
        QCOMPARE(QString::fromStdString(files.patch), inFolder(patch));
    }

    void OpensOnUseIpsWithTheFieldsFilledAndTheListsUntouched()
    {
        WindowFixture fixture;
        fixture.WriteSettings("[IPS to apply]\n0=/old/patch.ips\n");
        TForm1& window = fixture.Open();
        window.PageControl1->setCurrentIndex(1);
        const QString patch = fixture.Path("missing.ips");
        window.ShowStartFiles(StartFilesFromArguments(testsupport::Files(), {patch.toStdString()}));
        QCOMPARE(window.PageControl1->currentIndex(), 0);
        QCOMPARE(window.ComboBox2->currentText(), patch);
        QCOMPARE(window.ComboBox1->currentText(), QString());
        QCOMPARE(Items(window.ComboBox2), QStringList{"/old/patch.ips"});

        // The missing patch goes to the engine like a typed one, and no list changes.
        window.ComboBox1->setEditText(fixture.Path("missing.bin"));
        window.BitBtn1->click();
        SilentPanel panel;
        const QString expected = QString::fromStdString(MessageOf(
            ApplyIPS(testsupport::Files(), fixture.Path("missing.bin").toStdString(), patch.toStdString(), false, panel,
                     Language::English)
                .value(),
            Language::English));
        QCOMPARE(fixture.messages, QStringList{expected});
        QCOMPARE(Items(window.ComboBox2), QStringList{"/old/patch.ips"});
        QCOMPARE(window.ComboBox1->count(), 0);
    }
};

QTEST_MAIN(StartFilesTest)
#include "start_files_test.moc"
