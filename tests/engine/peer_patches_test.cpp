// The patches other tools made (tests/fixtures/peer-patches), of every format, turn each case's
// original into its current file byte for byte through the front door; where the format tells by
// its checksums the file it is for, a file one byte off is refused and left as it was.
#include "engine/apply_patch.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::WriteFile;

const std::string kFixtures = TORVEX2_PEER_PATCHES;
std::vector<std::string> Cases()
{
    std::vector<std::string> cases;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::PathOf(kFixtures)))
        if (entry.is_directory())
            cases.push_back(testsupport::Utf8(entry.path().filename()));
    return cases;
}

// Every patch in a case's folder, whatever its format.
std::vector<std::string> PatchesIn(const std::string& folder)
{
    std::vector<std::string> patches;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::PathOf(folder))) {
        const std::string name = testsupport::Utf8(entry.path().filename());
        if (name != "original.bin" && name != "current.bin")
            patches.push_back(name);
    }
    std::sort(patches.begin(), patches.end());
    return patches;
}

// A file one byte off is refused by the formats whose every patch carries the file's checksum.
bool RefusesAnotherFile(PatchFormat format)
{
    return format == PatchFormat::Bps || format == PatchFormat::Ups || format == PatchFormat::Rup;
}

TEST(PeerPatches, EachTurnsTheOriginalIntoTheCurrentFileAndRefusesAFileOneByteOff)
{
    const std::vector<std::string> cases = Cases();
    ASSERT_EQ(cases.size(), 10u);
    std::size_t applied = 0;
    for (const std::string& name : cases) {
        const Bytes original = ReadFile(kFixtures + "/" + name + "/original.bin");
        const Bytes current = ReadFile(kFixtures + "/" + name + "/current.bin");
        // One byte changed, or one byte more for the empty original.
        Bytes offByOne = original;
        if (offByOne.empty())
            offByOne = "x";
        else
            offByOne[offByOne.size() / 2] ^= 0x01;
        for (const std::string& patchName : PatchesIn(kFixtures + "/" + name)) {
            SCOPED_TRACE(name + "/" + patchName);
            const std::string patch = kFixtures + "/" + name + "/" + patchName;
            const testsupport::TempDir folder;
            const std::string target = folder.Path("target.bin");
            testsupport::RecordingPanel panel;

            WriteFile(target, original);
            const ApplyOutcome outcome = ApplyPatch(testsupport::Files(), target, patch, {}, panel, Language::English);
            EXPECT_EQ(MessageOf(outcome, Language::English), "");
            EXPECT_FALSE(outcome.reversed);
            EXPECT_TRUE(ReadFile(target) == current);
            applied += 1;

            WriteFile(target, offByOne);
            const ApplyOutcome other = ApplyPatch(testsupport::Files(), target, patch, {}, panel, Language::English);
            if (RefusesAnotherFile(outcome.format)) {
                ASSERT_TRUE(other.failure);
                EXPECT_TRUE(other.failure->failure == ApplyFailure::WrongFile
                            || other.failure->failure == ApplyFailure::WrongFileBecause);
            }
            if (other.failure) {
                EXPECT_TRUE(ReadFile(target) == offByOne);
            }
            EXPECT_EQ(testsupport::NamesIn(folder), std::vector<std::string>{"target.bin"});
        }
    }
    EXPECT_EQ(applied, 127u) << "every patch of every case";
}

} // namespace
