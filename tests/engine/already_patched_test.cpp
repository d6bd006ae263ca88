// A file that already is what its patch makes is left as it is, with no backup, and told so; a
// UPS patch turns it back only when asked. One patch or several alike.
#include "engine/apply_patch.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::WriteFile;

const Bytes kSource = "hello world";
const Bytes kResult = "hello WORLD, hi";

TEST(AlreadyPatched, TheResultIsLeftAsItIsUnlessItIsToBeTurnedBack)
{
    const struct {
        const char* name;
        Bytes patch;
        std::size_t copies; // the patch given this many times, as one series
        bool reverse;
        bool alreadyPatched;
        bool reversed;
        Bytes after;
    } cases[] = {
        {"BPS", testsupport::BpsPatch(kSource, kResult).targetRead(kResult).bytes(), 1, false, true, false, kResult},
        {"BPS, asked to turn back, cannot", testsupport::BpsPatch(kSource, kResult).targetRead(kResult).bytes(), 1,
         true, true, false, kResult},
        {"UPS", testsupport::UpsPatch::Between(kSource, kResult).bytes(), 1, false, true, false, kResult},
        {"UPS, turned back", testsupport::UpsPatch::Between(kSource, kResult).bytes(), 1, true, false, true, kSource},
        {"UPS twice in a series", testsupport::UpsPatch::Between(kSource, kResult).bytes(), 2, false, true, false,
         kResult},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir folder;
        const std::string target = folder.Path("target.bin");
        WriteFile(target, kResult);
        WriteFile(folder.Path("fix.patch"), c.patch);
        const std::vector<std::string> patches(c.copies, folder.Path("fix.patch"));
        testsupport::RecordingPanel panel;

        const ApplyOutcome checked = CheckPatch(testsupport::Files(), target, patches.front(), panel,
                                                Language::English);
        EXPECT_FALSE(checked.Failed());
        EXPECT_TRUE(checked.alreadyPatched);
        const ApplyOutcome outcome =
            ApplyPatches(testsupport::Files(), target, patches, {.makeBackup = true, .reverse = c.reverse}, panel,
                         Language::English);
        EXPECT_EQ(MessageOf(outcome, Language::English), "");
        EXPECT_EQ(outcome.alreadyPatched, c.alreadyPatched);
        EXPECT_EQ(outcome.reversed, c.reversed);
        EXPECT_EQ(ReadFile(target), c.after);
        const std::vector<std::string> left = c.alreadyPatched
            ? std::vector<std::string>{"fix.patch", "target.bin"}
            : std::vector<std::string>{"fix.patch", "target.bin", "target.bin.bak"};
        EXPECT_EQ(testsupport::NamesIn(folder), left) << "no backup of a file left as it is";
    }
}

} // namespace
