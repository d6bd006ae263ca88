#include "engine/ips/apply_ips.h"
#include "engine/texts/apply_texts.h"
#include "tests/support/both_readers.h"
#include "engine/ips/make_ips.h"
#include "engine/texts/make_texts.h"
#include "tests/ui/window_fixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QTabBar>
#include <QToolButton>
#include <QTimer>

#include <stdexcept>

namespace {

class SilentPanel : public ProgressPanel {
public:
    void SetText(std::string_view) override {}
    void ProcessMessages() override {}
};

// "PATCH", one record writing "AB" at offset 4, "EOF".
const QByteArray kPatch = QByteArray("PATCH") + QByteArray::fromHex("0000040002") + "AB" + "EOF";
const QByteArray kTarget = "0123456789";
const QByteArray kPatched = "0123AB6789";

// The message of the failure that ApplyIPS meets with empty paths.
QString EngineMessage(Language language)
{
    SilentPanel panel;
    return QString::fromStdString(MessageOf(ApplyIPS(testsupport::Files(), "", "", false, panel, language).value(),
                                            language));
}

// Writes target.bin and a patch for it, opens the window and puts both paths into the apply page.
TForm1& OpenReadyToApply(WindowFixture& fixture)
{
    fixture.WriteFile(fixture.Path("target.bin"), kTarget);
    fixture.WriteFile(fixture.Path("fix.ips"), kPatch);
    TForm1& window = fixture.Open();
    window.ComboBox1->setEditText(fixture.Path("target.bin"));
    window.ComboBox2->setEditText(fixture.Path("fix.ips"));
    return window;
}

// Runs action from the first round of event handling inside the engine's run.
void DuringTheRun(QObject* context, std::function<void()> action)
{
    QTimer::singleShot(0, context, std::move(action));
}

} // namespace

class WindowCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void ApplyWithEmptyFieldsShowsTheEnginesMessageAndChangesNoList()
    {
        WindowFixture fixture;
        fixture.WriteSettings("[File to patch]\n0=/old/target\n[IPS to apply]\n0=/old/patch.ips\n");
        TForm1& window = fixture.Open();
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QCOMPARE(fixture.messages, QStringList{"Target file and IPS file not found"});
        QCOMPARE(Items(window.ComboBox1), QStringList{"/old/target"});
        QCOMPARE(Items(window.ComboBox2), QStringList{"/old/patch.ips"});
        QVERIFY(ReadyTexts(false).contains(window.StatusPanel(1)->text()));
        QCOMPARE(window.StatusPanel(2)->text(), QString());
    }

    void SuccessfulApplyPatchesBacksUpAndUpdatesItsOwnPageOnly()
    {
        WindowFixture fixture;
        fixture.WriteSettings("[File to patch]\n0=/old/target\n[Current file]\n0=/old/current\n");
        const QString target = fixture.Path("game file.bin");
        const QString patch = fixture.Path("fix.ips");
        fixture.WriteFile(target, kTarget);
        fixture.WriteFile(patch, kPatch);
        TForm1& window = fixture.Open();
        window.ComboBox1->setEditText(target);
        window.ComboBox2->setEditText(patch);
        window.ComboBox3->setEditText("/typed/current");
        window.CheckBox1->setChecked(true);
        fixture.onMessage = [&](const QString&) {
            QCOMPARE(window.StatusPanel(1)->text(), QString("Patching process..."));
            QCOMPARE(window.ComboBox1->count(), 1); // the lists change after the box is closed
        };
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);

        QCOMPARE(fixture.messages, QStringList{"Patching done."});
        QCOMPARE(fixture.ReadFile(target), kPatched);
        QCOMPARE(fixture.ReadFile(target + ".bak"), kTarget);
        QCOMPARE(Items(window.ComboBox1), (QStringList{"/old/target", target}));
        QCOMPARE(Items(window.ComboBox2), QStringList{patch});
        QCOMPARE(Items(window.ComboBox3), QStringList{"/old/current"});
        QCOMPARE(window.ComboBox1->currentText(), target);
        QVERIFY(ReadyTexts(false).contains(window.StatusPanel(1)->text()));
        QCOMPARE(window.StatusPanel(2)->text(), QString());
    }

    void BackupFollowsTheCheckBoxAtTheClick()
    {
        WindowFixture fixture;
        TForm1& window = OpenReadyToApply(fixture);
        const QString target = fixture.Path("target.bin");
        window.BitBtn1->click();
        QCOMPARE(fixture.messages, QStringList{"Patching done."});
        QCOMPARE(fixture.ReadFile(target), kPatched);
        QVERIFY(!QFile::exists(target + ".bak"));
    }

    void ThaiTextsAndTheThaiLanguageNameWhenThaiIsChecked()
    {
        WindowFixture fixture;
        const QString target = fixture.Path("target.bin");
        fixture.WriteFile(target, kTarget);
        fixture.WriteFile(fixture.Path("fix.ips"), kPatch);
        TForm1& window = fixture.Open();
        window.SetThaiTexts();
        QStringList processTexts;
        fixture.onMessage = [&](const QString&) { processTexts.append(window.StatusPanel(1)->text()); };

        window.BitBtn1->click(); // empty fields: the engine answers in Thai
        window.ComboBox1->setEditText(target);
        window.ComboBox2->setEditText(fixture.Path("fix.ips"));
        window.BitBtn1->click();
        window.BitBtn2->click();

        QVERIFY(EngineMessage(Language::Thai) != EngineMessage(Language::English));
        QCOMPARE(fixture.messages, (QStringList{EngineMessage(Language::Thai), "กระทำการ IPS เรียบร้อย",
                                                QString::fromStdString([] {
                                                    SilentPanel panel;
                                                    return MessageOf(MakeIPS(testsupport::Files(), "", "", "", panel,
                                                                             Language::Thai).value(), Language::Thai);
                                                }())}));
        QCOMPARE(processTexts, (QStringList{"กระทำการ IPS...", "กระทำการ IPS...", "สร้างตัว IPS..."}));
        QVERIFY(ReadyTexts(true).contains(window.StatusPanel(1)->text()));
    }

    // Changes one byte apart: two records by default, one that bridges the byte when compact.
    void CreatePatchMakesTheCompactPatchWhenItsItemIsChecked()
    {
        WindowFixture fixture;
        const QString patch = fixture.Path("made.ips");
        fixture.WriteFile(fixture.Path("current.bin"), "0X2X456789");
        fixture.WriteFile(fixture.Path("original.bin"), kTarget);
        TForm1& window = fixture.Open();
        window.ComboBox3->setEditText(fixture.Path("current.bin"));
        window.ComboBox4->setEditText(fixture.Path("original.bin"));
        window.ComboBox5->setEditText(patch);
        const QByteArray header = "PATCH";
        const QByteArray separate = header + QByteArray::fromHex("0000010001") + "X" + QByteArray::fromHex("0000030001") + "X" + "EOF";
        const QByteArray bridged = header + QByteArray::fromHex("0000010003") + "X2X" + "EOF";
        QVERIFY(!window.Compactpatch1->isChecked());
        window.BitBtn2->click();
        QCOMPARE(fixture.ReadFile(patch), separate);
        window.Compactpatch1->trigger();
        window.BitBtn2->click();
        QCOMPARE(fixture.ReadFile(patch), bridged);
        // The second make writes over the first one's patch, typed, not chosen: it asks first.
        const QString replace = QString::fromStdString(app::ReplaceQuestionText(Language::English, patch.toStdString()));
        QCOMPARE(fixture.messages, (QStringList{"Making done.", replace, "Making done."}));
    }

    void CreatePatchWritesTheNameAsTypedAndUpdatesItsOwnPageOnly()
    {
        WindowFixture fixture;
        const QString current = fixture.Path("current.bin");
        const QString original = fixture.Path("original.bin");
        const QString patch = fixture.Path("made");
        fixture.WriteFile(current, kPatched);
        fixture.WriteFile(original, kTarget);
        TForm1& window = fixture.Open();
        window.ComboBox1->setEditText("/typed/target");
        window.ComboBox3->setEditText(current);
        window.ComboBox4->setEditText(original);
        window.ComboBox5->setEditText(patch);
        fixture.onMessage = [&](const QString&) {
            QCOMPARE(window.StatusPanel(1)->text(), QString("Making process..."));
        };
        QTest::mouseClick(window.BitBtn2, Qt::LeftButton);

        QCOMPARE(fixture.messages, QStringList{"Making done."});
        QCOMPARE(testsupport::ReadingFault(fixture.ReadFile(patch).toStdString(), kTarget.toStdString(),
                                           kPatched.toStdString()),
                 std::string());
        QVERIFY(!QFile::exists(patch + ".ips"));
        QCOMPARE(Items(window.ComboBox3), QStringList{current});
        QCOMPARE(Items(window.ComboBox4), QStringList{original});
        QCOMPARE(Items(window.ComboBox5), QStringList{patch});
        QCOMPARE(window.ComboBox1->count(), 0);
        QVERIFY(ReadyTexts(false).contains(window.StatusPanel(1)->text()));
        QCOMPARE(window.StatusPanel(2)->text(), QString());
    }

    void FailedCreateChangesNoList()
    {
        WindowFixture fixture;
        TForm1& window = fixture.Open();
        window.ComboBox3->setEditText(fixture.Path("missing.bin"));
        window.ComboBox4->setEditText(fixture.Path("missing too.bin"));
        window.ComboBox5->setEditText(fixture.Path("out.ips"));
        window.BitBtn2->click();
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY(fixture.messages[0] != "Making done.");
        for (QComboBox* field : {window.ComboBox3, window.ComboBox4, window.ComboBox5})
            QCOMPARE(field->count(), 0);
        QVERIFY(ReadyTexts(false).contains(window.StatusPanel(1)->text()));
    }

    void AClickDuringARunDoesNothing()
    {
        WindowFixture fixture;
        TForm1& window = fixture.Open();
        bool runningInside = false;
        DuringTheRun(&window, [&] { window.BitBtn2->click(); }); // from the engine's event handling
        fixture.onMessage = [&](const QString&) {
            runningInside = window.CommandRunning();
            window.BitBtn1->click(); // from the open result box
            window.BitBtn2->click();
        };
        window.BitBtn1->click();
        QVERIFY(runningInside);
        QCOMPARE(fixture.messages, QStringList{"Target file and IPS file not found"});
        QVERIFY(!window.CommandRunning());
        fixture.onMessage = nullptr;
        window.BitBtn1->click(); // and the next command runs again
        QCOMPARE(fixture.messages.size(), 2);
    }

    void AnExceptionLeavesTheProcessTextAndUnblocksTheNextCommand()
    {
        WindowFixture fixture;
        TForm1& window = OpenReadyToApply(fixture);
        fixture.onMessage = [](const QString&) { throw std::runtime_error("unforeseen"); };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, window.BitBtn1Click());
        QCOMPARE(window.StatusPanel(1)->text(), QString("Patching process..."));
        QCOMPARE(window.ComboBox1->count(), 0);
        QVERIFY(!window.CommandRunning());
        fixture.onMessage = nullptr;
        window.BitBtn1->click();
        QCOMPARE(fixture.messages.size(), 2);
    }

    // Closed during a run, the window stops the run and goes once it is over, with no box.
    void ACloseDuringARunStopsItAndClosesWithoutAMessage()
    {
        WindowFixture fixture;
        TForm1& window = fixture.Open();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DuringTheRun(&window, [&] { window.close(); });
        bool boxShown = false;
        fixture.onMessage = [&](const QString&) { boxShown = true; };
        window.BitBtn1->click();
        QVERIFY(!boxShown);
        QVERIFY(!window.isVisible());
    }

    void TheListsRecordThePathsTheCommandWasGiven_data()
    {
        QTest::addColumn<bool>("make");
        QTest::newRow("apply") << false;
        QTest::newRow("make") << true;
    }
    void TheListsRecordThePathsTheCommandWasGiven()
    {
        QFETCH(bool, make);
        WindowFixture fixture;
        TForm1& window = OpenReadyToApply(fixture);
        const QStringList given = make ? QStringList{fixture.Path("target.bin"), fixture.Path("fix.ips"), fixture.Path("new.ips")}
                                       : QStringList{fixture.Path("target.bin"), fixture.Path("fix.ips")};
        const QList<QComboBox*> fields = make ? QList<QComboBox*>{window.ComboBox3, window.ComboBox4, window.ComboBox5}
                                              : QList<QComboBox*>{window.ComboBox1, window.ComboBox2};
        for (int i = 0; i < fields.size(); ++i)
            fields[i]->setEditText(given[i]);
        const auto editAll = [&](const QString& text) {
            for (QComboBox* field : fields)
                field->setEditText(text);
        };
        DuringTheRun(&window, [&] { editAll("edited while the engine runs"); });
        fixture.onMessage = [&](const QString&) { editAll("edited while the box is open"); };
        (make ? window.BitBtn2 : window.BitBtn1)->click();

        QCOMPARE(fixture.messages, QStringList{make ? "Making done." : "Patching done."});
        for (int i = 0; i < fields.size(); ++i) {
            QCOMPARE(Items(fields[i]), QStringList{given[i]});
            QCOMPARE(fields[i]->currentText(), QString("edited while the box is open"));
        }
    }

    // The menus take no input while a command runs: a language switch then is dropped.
    void ALanguageSwitchDuringARunIsDropped()
    {
        WindowFixture fixture;
        TForm1& window = OpenReadyToApply(fixture);
        DuringTheRun(&window, [&] { window.Thai1->trigger(); });
        window.BitBtn1->click();
        QCOMPARE(fixture.messages, QStringList{"Patching done."});
        QVERIFY(!window.Thai1->isChecked());
        QVERIFY(ReadyTexts(false).contains(window.StatusPanel(1)->text()));
    }

    void ACancelStopsTheRunAndLeavesTheFile_data()
    {
        QTest::addColumn<bool>("thai");
        QTest::addColumn<bool>("escape");
        QTest::newRow("English, the button") << false << false;
        QTest::newRow("Thai, Esc") << true << true;
    }
    // While it runs, the command's button reads Cancel and every other control is disabled;
    // the button or Esc stops it, the file stays as it was, and the window is as before.
    void ACancelStopsTheRunAndLeavesTheFile()
    {
        QFETCH(bool, thai);
        QFETCH(bool, escape);
        WindowFixture fixture;
        TForm1& window = OpenReadyToApply(fixture);
        if (thai)
            window.SetThaiTexts();
        const QString caption = window.BitBtn1->text();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QString captionDuring;
        bool othersEnabled = true;
        DuringTheRun(&window, [&] {
            captionDuring = window.BitBtn1->text();
            othersEnabled = window.ComboBox1->isEnabled() || window.SpeedButton2->isEnabled()
                || window.CheckBox1->isEnabled() || window.Thai1->isEnabled() || window.MainMenu1->isEnabled()
                || window.PageControl1->tabBar()->isEnabled();
            if (escape)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                window.BitBtn1->click();
        });
        window.BitBtn1->click();
        QCOMPARE(captionDuring, QString(thai ? "ยกเลิก" : "Cancel"));
        QVERIFY(!othersEnabled);
        QCOMPARE(fixture.messages, QStringList{thai ? "ยกเลิกแล้ว แฟ้มยังคงเป็นเหมือนเดิมทุกประการ"
                                                    : "Cancelled: the file was left as it was"});
        QCOMPARE(fixture.ReadFile(fixture.Path("target.bin")), kTarget);
        QCOMPARE(window.BitBtn1->text(), caption);
        QVERIFY(window.ComboBox1->isEnabled() && window.Thai1->isEnabled() && window.PageControl1->tabBar()->isEnabled());
        QCOMPARE(window.ComboBox1->count(), 0);
    }
};

QTEST_MAIN(WindowCommandsTest)
#include "window_commands_test.moc"
