#include "engine/bps/make_bps.h"

#include "engine/bps/bps_encoder.h"
#include "engine/bps/delta_parser.h"
#include "tests/support/delta_pairs.h"
#include "tests/support/make_folder.h"
#include "tests/support/reference_bps.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::WriteFile;

class MakeBPSTest : public ::testing::Test, protected testsupport::MakeFolder {
protected:
    MakeBPSTest() : MakeFolder("out.bps") {}

    std::string Make(const Bytes& currentBytes, const Bytes& originalBytes, const std::string& metadataPath = "")
    {
        WriteSources(currentBytes, originalBytes);
        return Make(Language::English, metadataPath);
    }
    std::string Make(Language language = Language::English, const std::string& metadataPath = "")
    {
        return testsupport::ShownMessage(MakeBPS(testsupport::Files(), current, original, patch, panel, language,
                                                 metadataPath), language);
    }
};

TEST_F(MakeBPSTest, EveryKindOfChangeReadsBackWithItsChecksums)
{
    for (const auto& pair : testsupport::DeltaPairs()) {
        ASSERT_EQ(Make(pair.current, pair.original), "") << pair.name;
        const Bytes made = ReadFile(patch);
        const referencebps::Outcome outcome = referencebps::Apply(pair.original, made);
        EXPECT_EQ(outcome.refusal, referencebps::Refusal::None) << pair.name;
        EXPECT_TRUE(outcome.patched == pair.current) << pair.name;
        EXPECT_EQ(outcome.header.metadata, "") << pair.name;
        // Never much more than giving every byte literally.
        EXPECT_LE(made.size(), pair.current.size() + 32) << pair.name;
    }
}

TEST_F(MakeBPSTest, ChoosesTheCheapestActionForEachKind)
{
    struct Case {
        std::string name;
        Bytes original, current;
        std::size_t size;                        // the whole patch
        std::array<std::uint64_t, 4> actions; // SourceRead, TargetRead, SourceCopy, TargetCopy
    };
    const Bytes text = testsupport::Pattern(100'000);
    const Case cases[] = {
        // "BPS1", sizes 100000 (3 bytes) twice, no metadata, one SourceRead of 3 bytes, footer.
        {"identical", text, text, 4 + 3 + 3 + 1 + 3 + 12, {1, 0, 0, 0}},
        // One value repeated: its first byte literally, the rest one copy of distance 1.
        {"one run", "", Bytes(5'000, '\x7F'), 4 + 1 + 2 + 1 + 3 + 3 + 12, {0, 1, 0, 1}},
        // A byte changed in place: the source on both sides is read, not copied.
        {"one byte changed", text, text.substr(0, 500) + "!" + text.substr(501), 4 + 3 + 3 + 1 + 2 + 2 + 3 + 12,
         {2, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Make(c.current, c.original), "") << c.name;
        const Bytes made = ReadFile(patch);
        const referencebps::Outcome outcome = referencebps::Apply(c.original, made);
        ASSERT_EQ(outcome.refusal, referencebps::Refusal::None) << c.name;
        EXPECT_EQ(made.size(), c.size) << c.name;
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_EQ(outcome.header.actions[kind], c.actions[kind]) << c.name << ", kind " << kind;
    }
}

// The patches other tools made of the same pairs: ours must never be larger than the smallest.
TEST_F(MakeBPSTest, NoLargerThanOtherToolsPatches)
{
    const std::filesystem::path cases = testsupport::PathOf(TORVEX2_PEER_PATCHES);
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(cases)) {
        if (!entry.is_directory())
            continue;
        ++seen;
        const std::string name = testsupport::Utf8(entry.path().filename());
        const Bytes originalBytes = ReadFile(testsupport::Utf8(entry.path() / "original.bin"));
        const Bytes currentBytes = ReadFile(testsupport::Utf8(entry.path() / "current.bin"));
        std::size_t smallest = SIZE_MAX;
        for (const char* other : {"maker-a-delta.bps", "maker-a-linear.bps", "maker-b.bps"})
            smallest = std::min(smallest, ReadFile(testsupport::Utf8(entry.path() / other)).size());
        ASSERT_EQ(Make(currentBytes, originalBytes), "") << name;
        const Bytes made = ReadFile(patch);
        EXPECT_LE(made.size(), smallest) << name;
        EXPECT_TRUE(referencebps::Apply(originalBytes, made).patched == currentBytes) << name;
    }
    EXPECT_GE(seen, 10);
}

TEST_F(MakeBPSTest, StoresAFilesBytesAsMetadata)
{
    const std::string metadata = folder.Path("notes.xml");
    WriteFile(metadata, "<patch>ไทย</patch>");
    ASSERT_EQ(Make("current", "original", metadata), "");
    const referencebps::Outcome outcome = referencebps::Apply("original", ReadFile(patch));
    EXPECT_EQ(outcome.refusal, referencebps::Refusal::None);
    EXPECT_EQ(outcome.header.metadata, "<patch>ไทย</patch>");
}

TEST_F(MakeBPSTest, RefusalsLeaveTheOldPatch)
{
    WriteFile(patch, "old patch");
    WriteFile(current, "current");
    WriteFile(original, "original");
    struct Case {
        std::string name;
        std::string current, original, patch, metadata;
        std::string message;
    };
    const std::string missing = folder.Path("missing");
    const Case cases[] = {
        {"neither", missing, missing, patch, "", "New file and old file don't exist"},
        {"no current", missing, original, patch, "", "New file doesn't exists"},
        {"no original", current, missing, patch, "", "Old file doesn't exists"},
        {"patch is the original", current, original, original, "", "The patch file must not be the new file or the old file"},
        {"no metadata", current, original, patch, missing, "Metadata file read error"},
        {"no folder", current, original, folder.Path("no/out.bps"), "",
         "Patch file creating error\nFile name may not be valid."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(testsupport::ShownMessage(MakeBPS(testsupport::Files(), c.current, c.original, c.patch, panel,
                                                    Language::English, c.metadata)), c.message)
            << c.name;
        EXPECT_EQ(panel.Text(), "") << c.name;
        EXPECT_EQ(ReadFile(patch), "old patch") << c.name;
        EXPECT_EQ(ReadFile(original), "original") << c.name;
    }
    EXPECT_EQ(testsupport::ShownMessage(MakeBPS(testsupport::Files(), missing, original, patch, panel, Language::Thai),
                                        Language::Thai), "ไม่เจอแฟ้มอันที่แก้แล้ว");
}

TEST_F(MakeBPSTest, ShowsProgressOverTheCurrentFile)
{
    std::mt19937 random(3);
    ASSERT_EQ(Make(testsupport::RandomBytes(3 << 20, random), "", ""), "");
    // Over both files (the original is empty here): the parse, a step each MiB, then the end.
    const std::vector<std::string> shown = {"Preparing...",    "~", "0/3145728",       "~", "1048576/3145728", "~",
                                            "2097152/3145728", "~", "3145728/3145728", "~", ""};
    EXPECT_EQ(panel.events, shown);
}

} // namespace
