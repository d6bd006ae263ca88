#include "engine/ups/make_ups.h"

#include "tests/support/delta_pairs.h"
#include "tests/support/make_folder.h"
#include "tests/support/reference_ups.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::WriteFile;

class MakeUPSTest : public ::testing::Test, protected testsupport::MakeFolder {
protected:
    MakeUPSTest() : MakeFolder("out.ups") {}

    std::string Make(const Bytes& currentBytes, const Bytes& originalBytes, Language language = Language::English)
    {
        WriteSources(currentBytes, originalBytes);
        return testsupport::ShownMessage(MakeUPS(testsupport::Files(), current, original, patch, panel, language),
                                         language);
    }
};

// Forward from the original, and back from the current file: the XOR works both ways.
TEST_F(MakeUPSTest, EveryKindOfChangeReadsBackBothWays)
{
    for (const auto& pair : testsupport::DeltaPairs()) {
        ASSERT_EQ(Make(pair.current, pair.original), "") << pair.name;
        const Bytes made = ReadFile(patch);
        const referenceups::Outcome forward = referenceups::Apply(pair.original, made);
        EXPECT_EQ(forward.refusal, referenceups::Refusal::None) << pair.name;
        EXPECT_TRUE(forward.patched == pair.current) << pair.name;
        if (pair.original != pair.current) {
            const referenceups::Outcome back = referenceups::Apply(pair.current, made);
            EXPECT_EQ(back.refusal, referenceups::Refusal::None) << pair.name;
            EXPECT_TRUE(back.reverse) << pair.name;
            EXPECT_TRUE(back.patched == pair.original) << pair.name;
        }
    }
}

TEST_F(MakeUPSTest, WritesHunksOfTheDifferences)
{
    struct Case {
        std::string name;
        Bytes original, current;
        Bytes body; // between the sizes and the footer
    };
    const Case cases[] = {
        {"identical", "ABCD", "ABCD", ""},
        // Skip 1, then 'B' ^ 'X' and the 0 that ends the hunk at the equal 'C'.
        {"one byte changed", "ABC", "AXC", Bytes("\x81\x1A\x00", 3)},
        // Skip 0, two changed bytes; the hunk runs to the end, where a 0 still ends it.
        {"longer current", "", "hi", Bytes("\x80hi\x00", 4)},
        // Past the current file's end the original's bytes are XORed with zeros: kept for the
        // way back.
        {"shorter current", "AB", "A", Bytes("\x81" "B\x00", 3)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Make(c.current, c.original), "") << c.name;
        const Bytes made = ReadFile(patch);
        ASSERT_GE(made.size(), 18u) << c.name;
        EXPECT_EQ(made.substr(0, 4), "UPS1") << c.name;
        EXPECT_EQ(made.substr(6, made.size() - 18), c.body) << c.name;
        EXPECT_EQ(referenceups::Apply(c.original, made).refusal, referenceups::Refusal::None) << c.name;
    }
}

TEST_F(MakeUPSTest, RefusalsLeaveTheOldPatch)
{
    WriteFile(patch, "old patch");
    EXPECT_EQ(Make("same", "same"), "");
    WriteFile(patch, "old patch");
    EXPECT_EQ(testsupport::ShownMessage(MakeUPS(testsupport::Files(), current, folder.Path("missing"), patch, panel,
                                                Language::English)), "Old file doesn't exists");
    EXPECT_EQ(testsupport::ShownMessage(
                  MakeUPS(testsupport::Files(), current, original, current, panel, Language::Thai), Language::Thai),
              "ตัวแพตช์ต้องไม่ใช่แฟ้มอันที่แก้แล้วหรือแฟ้มต้นฉบับ");
    EXPECT_EQ(ReadFile(patch), "old patch");
    EXPECT_EQ(ReadFile(current), "same");
    EXPECT_EQ(panel.Text(), "");
}

} // namespace
