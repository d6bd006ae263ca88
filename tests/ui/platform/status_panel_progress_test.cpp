#include "ui/qt/platform/status_panel_progress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>

#include <cstdint>

using platform::StatusPanelProgress;

namespace {

// Counts the events delivered to it: a way to see that pending events were processed.
class EventCounter : public QObject {
public:
    int received = 0;
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++received;
        return true;
    }
};

// Every text the label has shown, in order, read after each call of the engine, and also when
// an event posted to it is delivered, which shows what the label held while events were handled.
class LabelWatch : public QObject {
public:
    explicit LabelWatch(const QLabel& label) : label_(label) {}
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        Look();
        return true;
    }
    void Look()
    {
        if (seen.isEmpty() || seen.back() != label_.text())
            seen.append(label_.text());
    }
    QStringList seen;

private:
    const QLabel& label_;
};

} // namespace

class StatusPanelProgressTest : public QObject {
    Q_OBJECT

private slots:
    void firstCallDrawsAndProcessesEvents()
    {
        QLabel label("Ready");
        EventCounter counter;
        QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
        StatusPanelProgress panel(&label);
        panel.SetText("Checking for error(s)...");
        QCOMPARE(label.text(), QString("Checking for error(s)..."));
        QCOMPARE(counter.received, 1);
    }

    void utf8TextIsShown()
    {
        QLabel label;
        StatusPanelProgress(&label).SetText("กำลังตรวจสอบ");
        QCOMPARE(label.text(), QString::fromUtf8("กำลังตรวจสอบ"));
    }

    void aLongRunIsDrawnRarelyAndItsLastReportBeforeTheEmptyText()
    {
        constexpr std::int64_t total = 1'000'000;
        QLabel label;
        LabelWatch watch(label);
        StatusPanelProgress panel(&label);
        for (std::int64_t done = 1; done <= total; ++done) {
            panel.SetProgress(done, total);
            panel.ProcessMessages();
            watch.Look();
        }
        QCoreApplication::postEvent(&watch, new QEvent(QEvent::User));
        panel.SetText("");
        watch.Look();

        QVERIFY2(watch.seen.size() < 1000, qPrintable(QString::number(watch.seen.size())));
        QCOMPARE(watch.seen.first(), QString("1/1000000"));
        QCOMPARE(watch.seen.mid(watch.seen.size() - 2), (QStringList{"1000000/1000000", ""}));
    }
};

QTEST_MAIN(StatusPanelProgressTest)
#include "status_panel_progress_test.moc"
