#include "random_below.h"
#include "recent_files.h"

#include <QTest>

class RecentFilesTest : public QObject {
    Q_OBJECT

private slots:
    void UpdatesByTheRecentFileRule_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QStringList eight{"1", "2", "3", "4", "5", "6", "7", "8"};
        const QStringList ten{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        QTest::newRow("empty list grows") << QStringList{} << "a" << QStringList{"a"};
        QTest::newRow("fewer than 8 grows at the bottom") << QStringList{"a", "b"} << "c" << QStringList{"a", "b", "c"};
        QTest::newRow("seven grows to eight") << QStringList{"1", "2", "3", "4", "5", "6", "7"} << "n" << eight.mid(0, 7) + QStringList{"n"};
        QTest::newRow("exactly 8 replaces the bottom")
            << eight << "n" << QStringList{"1", "2", "3", "4", "5", "6", "7", "n"};
        QTest::newRow("10 loses the eighth and appends")
            << ten << "n" << QStringList{"0", "1", "2", "3", "4", "5", "6", "8", "9", "n"};
        QTest::newRow("found third moves to top") << QStringList{"a", "b", "c"} << "c" << QStringList{"c", "a", "b"};
        QTest::newRow("found at top changes nothing") << QStringList{"a", "b"} << "a" << QStringList{"a", "b"};
        QTest::newRow("found keeps its letter case")
            << QStringList{"a", "/Games/Hero.IPS"} << "/games/hero.ips" << QStringList{"/Games/Hero.IPS", "a"};
        QTest::newRow("found in a full list is not dropped") << eight << "8" << QStringList{"8", "1", "2", "3", "4", "5", "6", "7"};
        QTest::newRow("duplicates move only the upper")
            << QStringList{"a", "x", "b", "X"} << "x" << QStringList{"x", "a", "b", "X"};
        QTest::newRow("a longer text is not a match") << QStringList{"a.ips"} << "a.ips.bak" << QStringList{"a.ips", "a.ips.bak"};
    }
    void UpdatesByTheRecentFileRule()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        UpdateRecentFiles(list, text);
        QCOMPARE(list, expected);
    }

    void RandomBelowStaysInRangeAndReachesEveryValue()
    {
        ReadyTextRandom generator(12345);
        QCOMPARE(RandomBelow(generator, 0), 0);
        QCOMPARE(RandomBelow(generator, 1), 0);
        bool seen[5] = {};
        for (int i = 0; i < 500; ++i) {
            const int value = RandomBelow(generator, 5);
            QVERIFY(value >= 0 && value < 5);
            seen[value] = true;
        }
        for (bool value : seen)
            QVERIFY(value);
    }
};

QTEST_APPLESS_MAIN(RecentFilesTest)
#include "recent_files_test.moc"
