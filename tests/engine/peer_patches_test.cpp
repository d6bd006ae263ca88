// The BPS and UPS patches other tools made (tests/fixtures/peer-patches) turn each case's
// original into its current file byte for byte through the front door, and are refused on a
// file one byte off, which is left as it was.
#include "engine/apply_patch.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::WriteFile;

const std::string kFixtures = TORVEX2_PEER_PATCHES;
const char* const kPatches[] = {"maker-a-delta.bps", "maker-a-linear.bps", "maker-b.bps", "maker-b.ups"};

std::vector<std::string> Cases()
{
    std::vector<std::string> cases;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::PathOf(kFixtures)))
        if (entry.is_directory())
            cases.push_back(testsupport::Utf8(entry.path().filename()));
    return cases;
}

TEST(PeerPatches, EachTurnsTheOriginalIntoTheCurrentFileAndRefusesAFileOneByteOff)
{
    const std::vector<std::string> cases = Cases();
    ASSERT_EQ(cases.size(), 10u);
    for (const std::string& name : cases) {
        const Bytes original = ReadFile(kFixtures + "/" + name + "/original.bin");
        const Bytes current = ReadFile(kFixtures + "/" + name + "/current.bin");
        // One byte changed, or one byte more for the empty original.
        Bytes offByOne = original;
        if (offByOne.empty())
            offByOne = "x";
        else
            offByOne[offByOne.size() / 2] ^= 0x01;
        for (const char* patchName : kPatches) {
            SCOPED_TRACE(name + "/" + patchName);
            const std::string patch = kFixtures + "/" + name + "/" + patchName;
            const testsupport::TempDir folder;
            const std::string target = folder.Path("target.bin");
            testsupport::RecordingPanel panel;

            WriteFile(target, original);
            const ApplyOutcome applied = ApplyPatch(target, patch, {}, panel, Language::English);
            EXPECT_EQ(testsupport::ShownMessage(applied.failure), "");
            EXPECT_FALSE(applied.reversed);
            EXPECT_TRUE(ReadFile(target) == current);

            WriteFile(target, offByOne);
            const ApplyOutcome refused = ApplyPatch(target, patch, {}, panel, Language::English);
            ASSERT_TRUE(refused.failure);
            EXPECT_EQ(refused.failure->failure, ApplyFailure::WrongFile);
            EXPECT_TRUE(ReadFile(target) == offByOne);
            EXPECT_EQ(testsupport::NamesIn(folder), std::vector<std::string>{"target.bin"});
        }
    }
}

} // namespace
