#include "tests/ui/window_fixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QToolButton>

namespace {

// Every caption that a language switch rewrites, in the order of the window's caption table.
QStringList Captions(TForm1& window)
{
    return {window.Options1->title(),      window.Compactpatch1->text(),
            window.About1->title(),        window.PageControl1->tabText(0), window.PageControl1->tabText(1),
            window.GroupBox1->title(),     window.GroupBox2->title(),       window.GroupBox6->title(),
            window.CheckBox1->text(),      window.BitBtn1->text(),          window.GroupBox3->title(),
            window.GroupBox4->title(),     window.GroupBox5->title(),       window.BitBtn2->text(),
            window.StatusPanel(0)->text()};
}

// The menus keep their access keys in both languages.
const QStringList kEnglish{"&Options",       "&Compact patch",
                           "&About",          "Use IPS",          "Make IPS",    "File to patch : ", "IPS patch : ",
                           "Option : ",      "Make backup",      "Apply patch", "Current file : ",  "Original file : ",
                           "IPS file : ",    "Create patch",     "Status :"};
const QStringList kThai{"ตัวเลือก (&O)",     "ตัว IPS ขนาดเล็กที่สุด (&C)",
                        "เกี่ยวกับ... (&A)",        "ใช้ IPS",           "สร้าง IPS",  "แฟ้มที่จะถูก IPS : ", "ตัว IPS ที่จะใช้ : ",
                        "เพิ่มเติม : ",        "สร้างแฟ้มสำรอง",    "รวมร่าง!!!",  "แฟ้มอันที่แก้แล้ว : ", "แฟ้มต้นฉบับ : ",
                        "ตัว IPS ผลลัพธ์ : ",   "ไปดีนะลูก",         "สถานะ :"};

// Texts that stay alike in both languages.
QStringList FixedTexts(TForm1& window)
{
    return {window.windowTitle(), window.Language1->title(), window.English1->text(), window.Thai1->text(),
            window.Torvex1->text()};
}

} // namespace

class WindowLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void SwitchesEveryCaptionAndTheCheckMarks()
    {
        WindowFixture fixture;
        TForm1& window = fixture.Open();
        const QStringList fixed{"Torvex2", "&Language", "&English", "&Thai", "&Torvex2"};
        QCOMPARE(Captions(window), kEnglish);
        QCOMPARE(FixedTexts(window), fixed);

        window.Thai1->trigger();
        QCOMPARE(Captions(window), kThai);
        QVERIFY(window.Thai1->isChecked());
        QVERIFY(!window.English1->isChecked());
        QVERIFY(ReadyTexts(true).contains(window.StatusPanel(1)->text()));
        QCOMPARE(FixedTexts(window), fixed);

        window.English1->trigger();
        QCOMPARE(Captions(window), kEnglish);
        QVERIFY(window.English1->isChecked());
        QVERIFY(!window.Thai1->isChecked());
        QVERIFY(ReadyTexts(false).contains(window.StatusPanel(1)->text()));
    }

    void ChoosingTheLanguageInEffectKeepsItAndDrawsANewReadyText()
    {
        WindowFixture fixture;
        TForm1& window = fixture.Open();
        window.Thai1->trigger();
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            window.Thai1->trigger(); // a checked item toggles itself off before the handler runs
            QVERIFY(window.Thai1->isChecked());
            QVERIFY(!window.English1->isChecked());
            QCOMPARE(Captions(window), kThai);
            seen.insert(window.StatusPanel(1)->text());
        }
        QCOMPARE(seen.size(), 5);
    }

    void ReadyTextIsReadyAboutHalfTheTimeInEnglish()
    {
        WindowFixture fixture;
        TForm1& window = fixture.Open();
        QMap<QString, int> counts;
        constexpr int kDraws = 4000;
        for (int i = 0; i < kDraws; ++i)
            ++counts[window.ReadyText()];
        QCOMPARE(counts.keys(), (QStringList{"I'm ready", "Ready", "ready"}));
        // 1000 expected per quarter, standard deviation about 27: the bounds are 7 of them away.
        QVERIFY2(counts["Ready"] > 1800 && counts["Ready"] < 2200, qPrintable(QString::number(counts["Ready"])));
        QVERIFY2(counts["ready"] > 800 && counts["ready"] < 1200, qPrintable(QString::number(counts["ready"])));
    }

    void ShortcutsAndCheckItems()
    {
        WindowFixture fixture;
        TForm1& window = fixture.Open();
        QCOMPARE(window.English1->shortcut(), QKeySequence("Ctrl+E"));
        QCOMPARE(window.Thai1->shortcut(), QKeySequence("Ctrl+T"));
        QVERIFY(window.English1->isCheckable() && window.Thai1->isCheckable());
        QVERIFY(window.English1->actionGroup() == nullptr && window.Thai1->actionGroup() == nullptr);
        QVERIFY(window.Torvex1->shortcut().isEmpty());
    }

    void LaysOutEveryControlAtItsPlace()
    {
        WindowFixture fixture;
        TForm1& window = fixture.Open();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The places count from the top of the area below the menu bar, 300 x 227.
        const int top = window.MainMenu1->geometry().bottom() + 1;
        QCOMPARE(window.size(), QSize(300, top + 227));
        QCOMPARE(window.centralWidget()->geometry(), QRect(0, top, 300, 208));
        QCOMPARE(window.StatusBar1->geometry(), QRect(0, top + 208, 300, 19));
        QCOMPARE(window.PageControl1->geometry(), QRect(4, 6, 293, 197));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QCOMPARE(window.pos(), QPoint(314, 224));
        QCOMPARE(window.StatusPanel(0)->width(), 50);
        QCOMPARE(window.StatusPanel(1)->width(), 100);
        for (QGroupBox* box : {window.GroupBox1, window.GroupBox2, window.GroupBox3, window.GroupBox4, window.GroupBox5})
            QCOMPARE(box->findChild<QComboBox*>()->geometry(), QRect(8, 16, 241, 22));
        for (QToolButton* button : {window.SpeedButton1, window.SpeedButton2, window.SpeedButton3,
                                    window.SpeedButton4, window.SpeedButton5}) {
            QCOMPARE(button->geometry(), QRect(252, 16, 23, 22));
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
        for (QPushButton* button : {window.BitBtn1, window.BitBtn2}) {
            QCOMPARE(button->geometry(), QRect(168, 144, 107, 25));
            QVERIFY(!button->isDefault() && !button->autoDefault());
            QVERIFY(button->font().bold());
        }
        QCOMPARE(window.GroupBox6->geometry(), QRect(0, 96, 281, 41));
        QCOMPARE(window.CheckBox1->geometry(), QRect(8, 16, 113, 17));
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!window.StatusBar1->isSizeGripEnabled());
    }

    void TabOrderRunsFieldsButtonThenCheckBox()
    {
        WindowFixture fixture;
        TForm1& window = fixture.Open();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto focusAfterTab = [](QWidget* from) {
            from->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            return qobject_cast<QComboBox*>(focus->parentWidget()) ? focus->parentWidget() : focus;
        };
        QCOMPARE(focusAfterTab(window.ComboBox1), window.ComboBox2);
        QCOMPARE(focusAfterTab(window.ComboBox2), window.BitBtn1);
        QCOMPARE(focusAfterTab(window.BitBtn1), window.CheckBox1);
        window.PageControl1->setCurrentIndex(1);
        QCOMPARE(focusAfterTab(window.ComboBox3), window.ComboBox4);
        QCOMPARE(focusAfterTab(window.ComboBox4), window.ComboBox5);
        QCOMPARE(focusAfterTab(window.ComboBox5), window.BitBtn2);
    }
};

QTEST_MAIN(WindowLanguageTest)
#include "window_language_test.moc"
