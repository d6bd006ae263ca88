// What `info` shows of GBA APS patches, in both languages, and of a damaged one: nothing.
#include "engine/aps_gba/aps_gba_texts.h"
#include "engine/aps_gba/describe_aps_gba.h"
#include "tests/engine/aps/reference_aps_gba.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ApplyResult DescribeBytes(const std::string& patchBytes, Language language, InfoLines& lines)
{
    const testsupport::TempDir folder;
    testsupport::WriteFile(folder.Path("patch.aps"), patchBytes);
    fileio::File patch = fileio::File::Open(testsupport::Files(), folder.Path("patch.aps"), fileio::Access::Read);
    const std::int64_t length = patch.SeekEnd();
    return aps_gba::Describe(patch, length, language, lines);
}

std::string Shown(const InfoLines& lines)
{
    std::string shown;
    for (const InfoLine& line : lines)
        shown += line.label + line.value + "\n";
    return shown;
}

TEST(ApsGbaDescribe, ShowsBothSizesAndTheBlocksInEitherLanguage)
{
    const std::string patch = referenceapsgba::Between(std::string(70000, 'a'), std::string(140000, 'b'));
    InfoLines lines;
    ASSERT_FALSE(DescribeBytes(patch, Language::English, lines));
    EXPECT_EQ(Shown(lines), "Source size: 70000\nTarget size: 140000\n64 KiB blocks: 3\n");
    ASSERT_FALSE(DescribeBytes(patch, Language::Thai, lines));
    EXPECT_EQ(Shown(lines), "ขนาดแฟ้มต้นทาง: 70000\nขนาดแฟ้มผลลัพธ์: 140000\nจำนวนบล็อก 64 KiB: 3\n");

    const ApplyResult failed = DescribeBytes(patch.substr(0, patch.size() - 1), Language::English, lines);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->detail, aps_gba::kBlockShortText);
    EXPECT_EQ(failed->offset, 12 + 2 * 65544);
    EXPECT_TRUE(lines.empty());
}

} // namespace
