#include "engine/ips/describe_ips.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::Patch;
using testsupport::ShownMessage;

TEST(DescribeIPS, SumsUpThePatchWithoutATarget)
{
    const struct {
        const char* name;
        testsupport::Bytes patch;
        std::string message;
        PatchSummary expected;
    } cases[] = {
        {"no records", Patch().eof(), "", {}},
        {"a record where the offset spells EOF", Patch().record(0x454F46, "A").eof(), "",
         {1, 0, 0x454F46, 0x454F46, 0x454F47, std::nullopt, true}},
        {"an empty run writes nothing; a length cuts the reach", Patch().rle(10, 0, 'x').record(3, "ab").eof(2), "",
         {1, 1, 3, 4, 2, 2, false}},
        {"far records need no target", Patch().record(0xFFFFFF, "ab").eof(), "",
         {1, 0, 0xFFFFFF, 0x1000000, 0x1000001, std::nullopt, false}},
        {"a broken footer", Patch().record(0, "AB").append("EOX"), "IPS footer error", {}},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        testsupport::WriteFile(dir.Path("fix.ips"), c.patch);
        PatchSummary summary;
        EXPECT_EQ(ShownMessage(DescribeIPS(testsupport::Files(), dir.Path("fix.ips"), summary)), c.message) << c.name;
        if (!c.message.empty())
            continue;
        EXPECT_EQ(summary.dataRecords, c.expected.dataRecords) << c.name;
        EXPECT_EQ(summary.runLengthRecords, c.expected.runLengthRecords) << c.name;
        EXPECT_EQ(summary.lowestOffsetWritten, c.expected.lowestOffsetWritten) << c.name;
        EXPECT_EQ(summary.highestOffsetWritten, c.expected.highestOffsetWritten) << c.name;
        EXPECT_EQ(summary.lengthAtLeast, c.expected.lengthAtLeast) << c.name;
        EXPECT_EQ(summary.truncation, c.expected.truncation) << c.name;
        EXPECT_EQ(summary.recordAtEofOffset, c.expected.recordAtEofOffset) << c.name;
    }
}

TEST(DescribeIPS, HandsOverTheRecordsOnlyOfASoundPatch)
{
    testsupport::TempDir dir;
    const std::string path = dir.Path("fix.ips");
    std::vector<std::string> seen;
    const auto note = [&](const ips::Record& r) {
        seen.push_back(std::to_string(r.offset) + "/" + std::to_string(r.size) + "/" + std::to_string(r.runLength));
    };
    PatchSummary summary;
    testsupport::WriteFile(path, Patch().record(7, "abc").rle(2, 5, 'z').eof());
    EXPECT_EQ(DescribeIPS(testsupport::Files(), path, summary, note), std::nullopt);
    EXPECT_EQ(seen, (std::vector<std::string>{"7/3/0", "2/0/5"}));

    seen.clear();
    testsupport::WriteFile(path, Patch().record(7, "abc").record(0, "long").truncate(2));
    EXPECT_EQ(ShownMessage(DescribeIPS(testsupport::Files(), path, summary, note), Language::Thai),
              "โครงสร้างตัว IPS เสีย");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ShownMessage(DescribeIPS(testsupport::Files(), dir.Path("missing.ips"), summary, note)),
              "IPS file not found");
}

} // namespace
