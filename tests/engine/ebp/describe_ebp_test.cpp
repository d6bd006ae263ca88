// Describing an EBP patch shows its records as IPS's info does and every member of its metadata,
// and refuses what applying it would refuse.
#include "engine/ebp/describe_ebp.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testsupport::Bytes;
using testsupport::Patch;

std::string Shown(const Bytes& patch, Language language, ApplyResult& result)
{
    const testsupport::TempDir folder;
    const std::string path = folder.Path("patch.ebp");
    testsupport::WriteFile(path, patch);
    fileio::File file = fileio::File::Open(testsupport::Files(), path, fileio::Access::Read);
    InfoLines lines;
    result = ebp::Describe(file, file.SeekEnd(), language, lines);
    std::string shown;
    for (const InfoLine& line : lines)
        shown += line.label + line.value + "\n";
    return shown;
}

TEST(DescribeEBP, ShowsTheRecordsAndEveryMemberOfTheMetadataInItsOrder)
{
    const Bytes patch = Patch().record(1, "ab").rle(4, 3, 'Z').eof(9).bytes()
        + R"({"title":"Fix","patcher":"P","description":"Line one\nline two","author":"Me","version":2})";
    ApplyResult result;
    EXPECT_EQ(Shown(patch, Language::English, result),
              "Records: 2\nData records: 1\nRun-length records: 1\nLowest offset written: 1\n"
              "Highest offset written: 6\nTarget length afterwards, at least: 7\nTruncation length: 9\n"
              "Record at 4542278 (offset reads EOF): no\n"
              "Title: Fix\npatcher: P\nDescription: Line one\nline two\nAuthor: Me\nversion: 2\n");
    EXPECT_EQ(result, std::nullopt);
    const std::string thai = Shown(patch, Language::Thai, result);
    EXPECT_NE(thai.find("ชื่อ: Fix\n"), std::string::npos) << thai;
    EXPECT_NE(thai.find("ผู้สร้าง: Me\n"), std::string::npos) << thai;
}

TEST(DescribeEBP, TellsAPatchWithoutMetadataAndRefusesWhatApplyRefuses)
{
    ApplyResult result;
    const std::string plain = Shown(Patch().record(1, "ab").eof().bytes(), Language::English, result);
    EXPECT_EQ(result, std::nullopt);
    EXPECT_NE(plain.find("Metadata: none\n"), std::string::npos) << plain;

    Shown(Patch().record(1, "ab").eof().bytes() + "{\"title\":", Language::English, result);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failure, ApplyFailure::PatchDamaged);
    Shown(Bytes("PATCH\x00\x00\x01\x00\x05", 10), Language::English, result);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failure, ApplyFailure::DataShort);
}

} // namespace
