/*
 * Checks how a list of recently used file names changes when a name is used, and that the random
 * helper stays within its bound. RecentCases builds one table, in which the rows that do not
 * depend on letter case are made twice, once under each rule, and the rest name their rule. The
 * test runs UpdateRecentFiles on each row and compares the whole list, so the order of entries
 * counts as much as their presence.
 */
#include "app/random_below.h"
#include "app/recent_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::FileNameCase;
using app::RecentList;

// list is the state before the update and is changed in place; expected is the same list
// afterwards, top entry first.
struct RecentCase {
    std::string name;
    RecentList list;
    std::string text;
    FileNameCase fileNameCase;
    RecentList expected;
};

std::vector<RecentCase> RecentCases()
{
    // These lengths stand on either side of eight, where an unknown name stops growing the list
    // and starts pushing an entry out.
    const RecentList eight{"1", "2", "3", "4", "5", "6", "7", "8"};
    const RecentList ten{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const RecentList seven(eight.begin(), eight.begin() + 7);
    RecentList sevenAndNew = seven;
    sevenAndNew.push_back("n");
    std::vector<RecentCase> cases;
    // Cases where letter case plays no part hold under both rules.
    for (const FileNameCase fileNameCase : {FileNameCase::Sensitive, FileNameCase::Insensitive}) {
        const std::string rule = fileNameCase == FileNameCase::Sensitive ? ", case-sensitive" : ", ignoring case";
        // Holds fileNameCase by reference, so it may be called only within the loop pass that made
        // it. The rule goes into the name because the same row runs twice.
        const auto add = [&](std::string name, RecentList list, std::string text, RecentList expected) {
            cases.push_back({name + rule, std::move(list), std::move(text), fileNameCase, std::move(expected)});
        };
        add("empty list grows", {}, "a", {"a"});
        add("fewer than 8 grows at the bottom", {"a", "b"}, "c", {"a", "b", "c"});
        add("seven grows to eight", seven, "n", sevenAndNew);
        add("exactly 8 replaces the bottom", eight, "n", {"1", "2", "3", "4", "5", "6", "7", "n"});
        // A list already longer than eight is not cut down: the entry at index 7 goes, "n" is
        // appended, and ten entries stay ten.
        add("10 loses the eighth and appends", ten, "n", {"0", "1", "2", "3", "4", "5", "6", "8", "9", "n"});
        add("found third moves to top", {"a", "b", "c"}, "c", {"c", "a", "b"});
        add("found at top changes nothing", {"a", "b"}, "a", {"a", "b"});
        add("found in a full list is not dropped", eight, "8", {"8", "1", "2", "3", "4", "5", "6", "7"});
        // Index 1 is the first match under both rules, so the result is the same; the lower "X"
        // stays even where it names the same file.
        add("duplicates move only the upper", {"a", "x", "b", "X"}, "x", {"x", "a", "b", "X"});
        add("a longer text is not a match", {"a.ips"}, "a.ips.bak", {"a.ips", "a.ips.bak"});
    }
    cases.push_back({"other letter case is the same file, keeping its letters", {"a", "/Games/Hero.IPS"},
                     "/games/hero.ips", FileNameCase::Insensitive, {"/Games/Hero.IPS", "a"}});
    cases.push_back({"other letter case is another file", {"a", "/Games/Hero.IPS"}, "/games/hero.ips",
                     FileNameCase::Sensitive, {"a", "/Games/Hero.IPS", "/games/hero.ips"}});
    cases.push_back({"the entry of the same letters is found below one of other letters", {"A.bin", "a.bin"},
                     "a.bin", FileNameCase::Sensitive, {"a.bin", "A.bin"}});
    // "A.bin" at the top already matches, so nothing moves, although an exact match stands below
    // it.
    cases.push_back({"ignoring case, the upper of the two is found", {"A.bin", "a.bin"}, "a.bin",
                     FileNameCase::Insensitive, {"A.bin", "a.bin"}});
    return cases;
}

TEST(RecentFiles, UpdatesByTheRecentFileRule)
{
    // Taken by value because the update writes into the case's own list.
    for (RecentCase c : RecentCases()) {
        app::UpdateRecentFiles(c.list, c.text, c.fileNameCase);
        EXPECT_EQ(c.list, c.expected) << c.name;
    }
}

TEST(RecentFiles, TheDefaultRuleFollowsThePlatform)
{
    // No rule is passed here, so the default argument decides: one file on Windows, two elsewhere.
    RecentList list{"A.bin"};
    app::UpdateRecentFiles(list, "a.bin");
#ifdef _WIN32
    EXPECT_EQ(list, RecentList{"A.bin"});
#else
    EXPECT_EQ(list, (RecentList{"A.bin", "a.bin"}));
#endif
}

TEST(RandomBelow, StaysInRangeAndReachesEveryValue)
{
    // A fixed seed gives the same draws in each run. Bounds 0 and 1 both leave 0 as the one
    // possible answer.
    app::ReadyTextRandom generator(12345);
    EXPECT_EQ(app::RandomBelow(generator, 0), 0);
    EXPECT_EQ(app::RandomBelow(generator, 1), 0);
    bool seen[5] = {};
    for (int i = 0; i < 500; ++i) {
        const int value = app::RandomBelow(generator, 5);
        // Must stop the test on failure, since the value is used next as an index into seen.
        ASSERT_TRUE(value >= 0 && value < 5) << value;
        seen[value] = true;
    }
    for (const bool value : seen)
        EXPECT_TRUE(value);
}

} // namespace
