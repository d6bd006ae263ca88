// What Describe shows of a PPF patch of each version, in both languages, and that it refuses what
// Apply refuses.
#include "engine/ppf/describe_ppf.h"
#include "engine/ppf/ppf_texts.h"
#include "tests/engine/ppf/ppf_cases.h"
#include "tests/support/ppf_patches.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Bytes;
using testsupport::PpfPatch;

ApplyResult DescribeBytes(const Bytes& bytes, Language language, InfoLines& lines)
{
    const testsupport::TempDir folder;
    testsupport::WriteFile(folder.Path("fix.ppf"), bytes);
    fileio::File patch = fileio::File::Open(testsupport::Files(), folder.Path("fix.ppf"), fileio::Access::Read);
    return ppf::Describe(patch, patch.SeekEnd(), language, lines);
}

struct Case {
    const char* name;
    Bytes patch;
    Language language;
    InfoLines lines;
};

TEST(DescribePpf, ShowsEveryFieldOfEachVersion)
{
    const Bytes block(1024, 'b');
    const Case cases[] = {
        {"1.0", PpfPatch::One("A hack  ").record(16, "ab").record(4, "c").bytes(), Language::English,
         {{"Format: ", "PPF 1.0"}, {"Description: ", "A hack"}, {"Records: ", "2"}, {"Bytes written: ", "3"},
          {"Lowest offset written: ", "4"}, {"Highest offset written: ", "17"}, {"Length of the result at least: ", "18"}}},
        {"2.0 with a DIZ", PpfPatch::Two(123456, block, "Two").record(9, "x").diz("Line 1\r\nLine 2").bytes(), Language::English,
         {{"Format: ", "PPF 2.0"}, {"Description: ", "Two"}, {"Size of the file it is for: ", "123456"},
          {"Validation block: ", "1,024 bytes at offset 37664"}, {"Records: ", "1"}, {"Bytes written: ", "1"},
          {"Lowest offset written: ", "9"}, {"Highest offset written: ", "9"}, {"Length of the result at least: ", "10"},
          {"FILE_ID.DIZ: ", "Line 1\r\nLine 2"}}},
        {"3.0 GI, undo, no block, no records, in Thai", PpfPatch::Three(true, "", 1, "ไทย").bytes(), Language::Thai,
         {{"รูปแบบ: ", "PPF 3.0"}, {"คำอธิบาย: ", "ไทย"}, {"ชนิดอิมเมจ: ", "GI"}, {"ข้อมูลสำหรับย้อนกลับ: ", "มี"},
          {"บล็อกตรวจสอบ: ", "ไม่มี"}, {"จำนวนระเบียน: ", "0"}, {"จำนวนไบต์ที่เขียน: ", "0"},
          {"ความยาวของผลลัพธ์อย่างน้อย: ", "0"}}},
        {"3.0 BIN with a block", PpfPatch::Three(false, block).record(0x100000000ULL, "far").diz("d").bytes(), Language::English,
         {{"Format: ", "PPF 3.0"}, {"Description: ", ""}, {"Image type: ", "BIN"}, {"Undo data: ", "no"},
          {"Validation block: ", "1,024 bytes at offset 37664"}, {"Records: ", "1"}, {"Bytes written: ", "3"},
          {"Lowest offset written: ", "4294967296"}, {"Highest offset written: ", "4294967298"},
          {"Length of the result at least: ", "4294967299"}, {"FILE_ID.DIZ: ", "d"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InfoLines lines;
        ASSERT_EQ(DescribeBytes(c.patch, c.language, lines), std::nullopt);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].label, c.lines[i].label);
            EXPECT_EQ(lines[i].value, c.lines[i].value);
        }
    }
}

TEST(DescribePpf, RefusesADamagedPatchAndAddsNothing)
{
    InfoLines lines{{"Kept: ", "yes"}};
    const ApplyResult failed = DescribeBytes(PpfPatch::One().record(1, "abc").bytes().substr(0, 62), Language::English, lines);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->failure, ApplyFailure::PatchDamaged);
    EXPECT_EQ(failed->detail, ppf::kRecordCut);
    EXPECT_EQ(MessageOf(*failed, Language::English), "The patch is damaged: the record at byte 56 of the patch is cut short");
    EXPECT_EQ(lines.size(), 1u);
}

} // namespace
