/*
 * Opens the about box from the main window's Torvex1 action and checks its place, its ways of
 * closing and its fixed layout. The placement test counts on trigger not returning until the box
 * is closed, so the checking and closing are queued first and run while trigger waits.
 */
#include "ui/qt/Unit2.h"
#include "tests/ui/window_fixture.h"

#include <QFrame>
#include <QTextEdit>
#include <QTimer>

namespace {

// Runs check while the box is up, then closes it the way close does.
void WhileShown(TForm2& box, std::function<void()> check, std::function<void()> close)
{
    // Both functions are copied into the lambda, which outlives this call. What they capture by
    // reference stays alive, since the test is still inside trigger when the timer fires.
    QTimer::singleShot(0, &box, [&box, check, close] {
        QVERIFY(box.isVisible());
        check();
        close();
    });
}

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void FirstShowingCentresLaterShowingsKeepThePlace()
    {
        WindowFixture fixture;
        TForm1& window = fixture.Open();
        TForm2 box;
        Form2 = &box;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QPoint first;
        WhileShown(box, [&] { first = box.pos(); }, [&] { box.BitBtn1->click(); });
        window.Torvex1->trigger();
        QVERIFY(!box.isVisible());
        // Frame geometry counts the title bar and borders, in step with pos(), which is also the
        // frame's corner.
        const QRect owner = window.frameGeometry();
        const QSize size = box.frameGeometry().size();
        const app::Point centred = app::CentredOver({owner.left(), owner.top(), owner.width(), owner.height()},
                                                    {size.width(), size.height()});
        QCOMPARE(first, QPoint(centred.left, centred.top));

        // With the window moved, a box centred afresh would land elsewhere and second would differ
        // from first.
        window.move(20, 30);
        QPoint second;
        WhileShown(box, [&] { second = box.pos(); }, [&] { QTest::keyClick(&box, Qt::Key_Return); });
        window.Torvex1->trigger();
        QVERIFY(!box.isVisible()); // Enter closes it: OK is the default button
        QCOMPARE(second, first);
        Form2 = nullptr;
    }

    void ShowsItsParts()
    {
        TForm2 box;
        QCOMPARE(box.windowTitle(), QString("About Torvex2"));
        QCOMPARE(box.size(), QSize(207, 182));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QCOMPARE(box.Label1->text(), QString("Torvex 2"));
        QCOMPARE(box.Memo1->toPlainText().count('\n'), 1); // two lines of credits
        QVERIFY(box.BitBtn1->isDefault());
        QCOMPARE(box.BitBtn1->geometry(), QRect(64, 152, 75, 25));
        QCOMPARE(box.Panel1->geometry(), QRect(8, 8, 193, 137));
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
