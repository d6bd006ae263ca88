/*
 * Measures the main window's captions against the room their controls give them, once with the
 * English texts and once with the Thai ones. The window is shown first, so that fonts, style and
 * geometry are the real ones, and each kind of control is then measured by its own rule. The
 * status labels come last, because their check replaces the text of panel 1.
 */
#include "tests/ui/window_fixture.h"

#include <QFontMetrics>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>

namespace {

// Holds the texts of both languages, so panel 1 is tried with all of them in either data row.
QStringList PanelOneTexts()
{
    return ReadyTexts(false) + ReadyTexts(true) +
           QStringList{"Patching process...", "กระทำการ IPS...", "Making process...", "สร้างตัว IPS..."};
}

// The ink of text, drawn in label, lies inside its contents rectangle.
void VerifyInkFits(const QLabel* label, const QString& text)
{
    // Width is judged by the size hint, which includes the label's margins. Height is judged by
    // the drawn pixels alone, so Thai marks above and below the letters count but the font's blank
    // line spacing does not.
    const QRect contents = label->contentsRect();
    const QRect ink = QFontMetrics(label->font()).tightBoundingRect(text);
    QVERIFY2(label->sizeHint().width() <= label->width(),
             qPrintable(QString("\"%1\" needs %2 of %3").arg(text).arg(label->sizeHint().width()).arg(label->width())));
    QVERIFY2(ink.height() <= contents.height(),
             qPrintable(QString("\"%1\" is %2 high in %3").arg(text).arg(ink.height()).arg(contents.height())));
}

} // namespace

// Measures every caption against its control in both languages, with the window's own fonts.
class CaptionFitTest : public QObject {
    Q_OBJECT

private slots:
    void EveryCaptionFitsItsControl_data()
    {
        QTest::addColumn<bool>("thai");
        QTest::newRow("English") << false;
        QTest::newRow("Thai") << true;
    }
    void EveryCaptionFitsItsControl()
    {
        QFETCH(bool, thai);
        WindowFixture fixture;
        TForm1& window = fixture.Open();
        thai ? window.SetThaiTexts() : window.SetEnglishTexts();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A title 80 pixels wide needs 80 + 2 * 7 = 94, so its box must be at least 94 wide.
        for (QGroupBox* box : {window.GroupBox1, window.GroupBox2, window.GroupBox6, window.GroupBox3,
                               window.GroupBox4, window.GroupBox5}) {
            // The title is set into the frame's top edge 7 pixels from the left; keep as much at the right.
            const int needed = QFontMetrics(box->font()).horizontalAdvance(box->title()) + 2 * 7;
            QVERIFY2(needed <= box->width(), qPrintable(QString("\"%1\" needs %2").arg(box->title()).arg(needed)));
        }
        QVERIFY2(window.CheckBox1->sizeHint().width() <= window.CheckBox1->width(), qPrintable(window.CheckBox1->text()));
        for (QPushButton* button : {window.BitBtn1, window.BitBtn2}) {
            QVERIFY2(button->sizeHint().width() <= button->width(),
                     qPrintable(QString("%1 needs %2").arg(button->text()).arg(button->sizeHint().width())));
        }
        QTabBar* tabs = window.PageControl1->tabBar();
        QVERIFY(tabs->sizeHint().width() <= window.PageControl1->width());
        // The style's own padding around a tab's text; a tab narrower than text plus padding could
        // not show its whole caption.
        const int tabSpace = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            const int needed = QFontMetrics(tabs->font()).horizontalAdvance(tabs->tabText(i)) + tabSpace;
            QVERIFY2(tabs->tabRect(i).width() >= needed, qPrintable(tabs->tabText(i)));
        }

        // The menus stay on the one line of the menu bar that the window's height was fixed with.
        const QList<QAction*> menus = window.MainMenu1->actions();
        const QRect first = window.MainMenu1->actionGeometry(menus.first());
        const QRect last = window.MainMenu1->actionGeometry(menus.last());
        // A wrapped menu would have a larger top than the first. right() is the last pixel inside
        // the rectangle, so in a bar 200 wide it may be 199 at most.
        QVERIFY2(last.top() == first.top() && last.right() < window.MainMenu1->width(),
                 qPrintable(QString("%1 ends at %2").arg(menus.last()->text()).arg(last.right())));

        VerifyInkFits(window.StatusPanel(0), window.StatusPanel(0)->text());
        // A failed check returns from VerifyInkFits only, so the loop goes on and the remaining
        // texts are measured too.
        for (const QString& text : PanelOneTexts()) {
            window.StatusPanel(1)->setText(text);
            VerifyInkFits(window.StatusPanel(1), text);
        }
    }
};

QTEST_MAIN(CaptionFitTest)
#include "caption_fit_test.moc"
