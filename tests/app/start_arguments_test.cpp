#include "app/start_arguments.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

struct SortCase {
    std::string name;
    std::vector<std::string> arguments; // "p:" marks one the desktop takes for a patch
    std::string target;
    std::string patch;
};

TEST(StartArgumentsTest, SortsTheArgumentsIntoTheApplyFields)
{
    const std::vector<SortCase> cases{
        {"nothing", {}, "", ""},
        {"a patch", {"p:fix.ips"}, "", "p:fix.ips"},
        {"a file to patch", {"game.bin"}, "game.bin", ""},
        {"both, patch first", {"p:fix.ips", "game.bin"}, "game.bin", "p:fix.ips"},
        {"the first of each kind", {"game.bin", "p:fix.ips", "other.bin", "p:other.ips"}, "game.bin", "p:fix.ips"},
        {"an empty argument is passed over", {"", "game.bin"}, "game.bin", ""},
    };
    const auto isPatch = [](const std::string& path) { return path.starts_with("p:"); };
    for (const SortCase& c : cases) {
        const app::StartFiles files = app::StartFilesFromArguments(c.arguments, isPatch);
        EXPECT_EQ(files.target, c.target) << c.name;
        EXPECT_EQ(files.patch, c.patch) << c.name;
    }
}

TEST(StartArgumentsTest, TakesAPatchByItsNameOrElseByItsFirstBytes)
{
    const TempDir dir;
    testsupport::WriteFile(dir.Path("patch data"), "PATCHEOF");
    testsupport::WriteFile(dir.Path("notes.IPS"), "plain text\n");
    testsupport::WriteFile(dir.Path("fix.ips.bak"), "plain text\n");
    testsupport::WriteFile(dir.Path("short"), "PAT");
    testsupport::WriteFile(dir.Path("แพตช์"), "PATCH");
    testsupport::WriteFile(dir.Path("renamed bps"), "BPS1\x80\x80\x80");
    testsupport::WriteFile(dir.Path("renamed ups"), "UPS1\x80\x80");
    testsupport::WriteFile(dir.Path("BPS"), "BPS");
    EXPECT_TRUE(app::LooksLikePatch(dir.Path("patch data")));
    EXPECT_TRUE(app::LooksLikePatch(dir.Path("notes.IPS")));
    EXPECT_TRUE(app::LooksLikePatch(dir.Path("missing.ips")));
    EXPECT_TRUE(app::LooksLikePatch(dir.Path("แพตช์")));
    EXPECT_TRUE(app::LooksLikePatch(dir.Path("renamed bps")));
    EXPECT_TRUE(app::LooksLikePatch(dir.Path("renamed ups")));
    EXPECT_TRUE(app::LooksLikePatch(dir.Path("hack.Bps")));
    EXPECT_TRUE(app::LooksLikePatch(dir.Path("fix.UPS")));
    EXPECT_FALSE(app::LooksLikePatch(dir.Path("BPS")));
    EXPECT_FALSE(app::LooksLikePatch(dir.Path("fix.ips.bak")));
    EXPECT_FALSE(app::LooksLikePatch(dir.Path("short")));
    EXPECT_FALSE(app::LooksLikePatch(dir.Path("missing.bin")));
}

} // namespace
