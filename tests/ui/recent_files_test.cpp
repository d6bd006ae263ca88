/*
 * Checks two small helpers: UpdateRecentFiles, which changes a list of file names in place, and
 * RandomBelow, which draws a number under a bound. The list rules are a table of rows with a
 * starting list, a name, a letter-case rule and the expected list. A name found in the list moves
 * to the top; a new one goes to the bottom, and a list of eight or more first gives up its eighth
 * entry.
 */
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
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QStringList>("expected");
        const QStringList eight{"1", "2", "3", "4", "5", "6", "7", "8"};
        // A list that is already too long is not cut to eight. The entry at index 7, "7", goes and
        // the new name is appended, so ten entries stay ten.
        const QStringList ten{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        // Rows where letter case plays no part hold under both rules.
        for (const bool caseSensitive : {true, false}) {
            // Returns a pointer because a lambda with a deduced return type would drop the
            // reference and try to copy the row, which QTestData does not allow. The name gets the
            // rule appended, so the two passes of the loop give distinct row names.
            const auto row = [caseSensitive](const char* name) {
                return &QTest::addRow("%s, %s", name, caseSensitive ? "case-sensitive" : "ignoring case");
            };
            *row("empty list grows") << QStringList{} << "a" << caseSensitive << QStringList{"a"};
            *row("fewer than 8 grows at the bottom")
                << QStringList{"a", "b"} << "c" << caseSensitive << QStringList{"a", "b", "c"};
            *row("seven grows to eight") << eight.mid(0, 7) << "n" << caseSensitive << eight.mid(0, 7) + QStringList{"n"};
            *row("exactly 8 replaces the bottom")
                << eight << "n" << caseSensitive << QStringList{"1", "2", "3", "4", "5", "6", "7", "n"};
            *row("10 loses the eighth and appends")
                << ten << "n" << caseSensitive << QStringList{"0", "1", "2", "3", "4", "5", "6", "8", "9", "n"};
            *row("found third moves to top")
                << QStringList{"a", "b", "c"} << "c" << caseSensitive << QStringList{"c", "a", "b"};
            *row("found at top changes nothing") << QStringList{"a", "b"} << "a" << caseSensitive << QStringList{"a", "b"};
            *row("found in a full list is not dropped")
                << eight << "8" << caseSensitive << QStringList{"8", "1", "2", "3", "4", "5", "6", "7"};
            *row("duplicates move only the upper")
                << QStringList{"a", "x", "b", "X"} << "x" << caseSensitive << QStringList{"x", "a", "b", "X"};
            *row("a longer text is not a match")
                << QStringList{"a.ips"} << "a.ips.bak" << caseSensitive << QStringList{"a.ips", "a.ips.bak"};
        }
        // The stored entry moves up as it was written; the spelling just passed in does not
        // replace it.
        QTest::newRow("other letter case is the same file, keeping its letters")
            << QStringList{"a", "/Games/Hero.IPS"} << "/games/hero.ips" << false << QStringList{"/Games/Hero.IPS", "a"};
        QTest::newRow("other letter case is another file")
            << QStringList{"a", "/Games/Hero.IPS"} << "/games/hero.ips" << true
            << QStringList{"a", "/Games/Hero.IPS", "/games/hero.ips"};
        // With case counting, "A.bin" at the top is no match, so the search goes on to "a.bin" and
        // moves that one up.
        QTest::newRow("the entry of the same letters is found below one of other letters")
            << QStringList{"A.bin", "a.bin"} << "a.bin" << true << QStringList{"a.bin", "A.bin"};
        // Here "A.bin" already matches. It is at the top, so the list stays as it is and the exact
        // spelling below is not preferred.
        QTest::newRow("ignoring case, the upper of the two is found")
            << QStringList{"A.bin", "a.bin"} << "a.bin" << false << QStringList{"A.bin", "a.bin"};
    }
    void UpdatesByTheRecentFileRule()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, text);
        QFETCH(bool, caseSensitive);
        QFETCH(QStringList, expected);
        UpdateRecentFiles(list, text, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        QCOMPARE(list, expected);
    }

    // Outside Windows the call leaves out the third argument, so it tests the default itself:
    // "a.bin" is another file than "A.bin" and is added below it.
    void TheDefaultRuleFollowsThePlatform()
    {
#ifdef Q_OS_WIN
        QCOMPARE(kFileNameCase, Qt::CaseInsensitive);
#else
        QStringList list{"A.bin"};
        UpdateRecentFiles(list, "a.bin");
        QCOMPARE(list, (QStringList{"A.bin", "a.bin"}));
#endif
    }

    void RandomBelowStaysInRangeAndReachesEveryValue()
    {
        ReadyTextRandom generator(12345);
        // A bound of 0 leaves no value to choose from and still gives 0, so a caller with an empty
        // range gets a defined result.
        QCOMPARE(RandomBelow(generator, 0), 0);
        QCOMPARE(RandomBelow(generator, 1), 0);
        bool seen[5] = {};
        // With even draws, the chance that a given value is missing after 500 tries is 0.8 to the
        // power 500, about 1 in 10^48, so a missing value points to the generator and not to bad
        // luck.
        for (int i = 0; i < 500; ++i) {
            const int value = RandomBelow(generator, 5);
            // Must come before the next line, which uses the value as an index into the five
            // flags; a failed check returns first.
            QVERIFY(value >= 0 && value < 5);
            seen[value] = true;
        }
        for (bool value : seen)
            QVERIFY(value);
    }
};

QTEST_APPLESS_MAIN(RecentFilesTest)
#include "recent_files_test.moc"
