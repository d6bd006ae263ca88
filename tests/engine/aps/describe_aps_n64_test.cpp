// What `info` shows of N64 APS patches: a peer's simple patch, an N64 patch in both languages,
// and a damaged patch, which shows nothing.
#include "engine/aps_n64/aps_n64_texts.h"
#include "engine/aps_n64/describe_aps_n64.h"
#include "tests/engine/aps/reference_aps_n64.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using referenceapsn64::Patch;

std::string Shown(const InfoLines& lines)
{
    std::string shown;
    for (const InfoLine& line : lines)
        shown += line.label + line.value + "\n";
    return shown;
}

ApplyResult DescribeBytes(const std::string& patchBytes, Language language, InfoLines& lines)
{
    const testsupport::TempDir folder;
    testsupport::WriteFile(folder.Path("patch.aps"), patchBytes);
    fileio::File patch = fileio::File::Open(testsupport::Files(), folder.Path("patch.aps"), fileio::Access::Read);
    const std::int64_t length = patch.SeekEnd();
    return aps_n64::Describe(patch, length, language, lines);
}

TEST(ApsN64Describe, ShowsEveryFieldOfBothTypes)
{
    const std::string peer = testsupport::ReadFile(std::string(TORVEX2_PEER_PATCHES) + "/runs/maker-b.aps");
    const std::string n64 = Patch::ForCartridge(0, {}, 0x200).Data(0x100, "ab").Run(0x1F0, 'x', 16).Bytes();
    const struct Case {
        const char* name;
        std::string patch;
        Language language;
        const char* shown;
    } cases[] = {
        {"a peer's simple patch", peer, Language::English,
         "Patch type: simple (0)\nEncoding method: 0\nDescription: no description\nTarget size: 48000\n"
         "Records: 76\nRun-length records: 76\n"},
        {"an N64 patch", n64, Language::English,
         "Patch type: N64 (1)\nEncoding method: 0\nDescription: \nImage format: V64, byte-swapped (0)\n"
         "Cartridge id: NZ (4E5A)\nCountry code: E (45)\nCartridge CRC: 123456789ABCDEF0\nTarget size: 512\n"
         "Records: 2\nRun-length records: 1\n"},
        {"an N64 patch in Thai", n64, Language::Thai,
         "ชนิดแพตช์: N64 (1)\nวิธีเข้ารหัส: 0\nคำอธิบาย: \nรูปแบบอิมเมจ: V64 สลับไบต์ (0)\n"
         "รหัสตลับ: NZ (4E5A)\nรหัสประเทศ: E (45)\nCRC ของตลับ: 123456789ABCDEF0\nขนาดแฟ้มผลลัพธ์: 512\n"
         "จำนวนเรคคอร์ด: 2\nจำนวนเรคคอร์ดแบบค่าซ้ำ: 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InfoLines lines;
        EXPECT_EQ(testsupport::ShownMessage(DescribeBytes(c.patch, c.language, lines)), "");
        EXPECT_EQ(Shown(lines), c.shown);
    }
}

TEST(ApsN64Describe, ADamagedPatchShowsItsFailureAndNoLines)
{
    InfoLines lines{{"left ", "over"}};
    const ApplyResult failed = DescribeBytes(Patch::Simple(4).Data(2, "abc").Bytes(), Language::English, lines);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->detail, aps_n64::kRecordPastEndText);
    EXPECT_TRUE(lines.empty());
}

} // namespace
