// What `info` shows of a VCDIFF patch, in both languages, and that describing refuses what
// applying refuses short of a file.
#include "engine/vcdiff/describe_vcdiff.h"
#include "engine/vcdiff/vcdiff_texts.h"
#include "tests/engine/vcdiff/vcdiff_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

InfoLines Described(const std::string& path, Language language, ApplyResult& result)
{
    fileio::File patch = fileio::File::Open(testsupport::Files(), path, fileio::Access::Read);
    InfoLines lines;
    result = vcdiff::Describe(patch, patch.SeekEnd(), language, lines);
    return lines;
}

const std::filesystem::path kText = std::filesystem::path(TORVEX2_PEER_PATCHES) / "text";

TEST(DescribeVcdiff, ShowsTheMakersNamesWindowsSizesAndCompression)
{
    const struct {
        const char* patch;
        Language language;
        InfoLines lines;
    } cases[] = {
        {"maker-c.xdelta", Language::English,
         {{"Application header: ", "current.bin//original.bin/"}, {"Windows: ", "1"}, {"Windows copying from the source: ", "1"},
          {"Windows copying from the result: ", "0"}, {"Source size (at least): ", "40000 bytes"}, {"Result size: ", "40568 bytes"},
          {"Largest window: ", "40568 bytes"}, {"Secondary compression: ", "LZMA"},
          {"Compressed sections: ", "data, instructions, addresses"}, {"Adler-32 checksums: ", "1/1 of the windows"}}},
        {"maker-c-plain.xdelta", Language::Thai,
         {{"ส่วนหัวของโปรแกรม: ", "ไม่มี"}, {"จำนวนหน้าต่าง: ", "1"}, {"หน้าต่างที่คัดลอกจากแฟ้มต้นทาง: ", "1"},
          {"หน้าต่างที่คัดลอกจากผลลัพธ์: ", "0"}, {"ขนาดแฟ้มต้นทาง (อย่างน้อย): ", "40000 ไบต์"}, {"ขนาดผลลัพธ์: ", "40568 ไบต์"},
          {"หน้าต่างที่ใหญ่ที่สุด: ", "40568 ไบต์"}, {"การบีบอัดชั้นที่สอง: ", "ไม่มี"}, {"ส่วนที่ถูกบีบอัด: ", "ไม่มี"},
          {"ค่าตรวจสอบ Adler-32: ", "0/1 หน้าต่าง"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.patch);
        ApplyResult result;
        const InfoLines lines = Described(testsupport::Utf8(kText / c.patch), c.language, result);
        ASSERT_EQ(result, std::nullopt);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].label, c.lines[i].label);
            EXPECT_EQ(lines[i].value, c.lines[i].value);
        }
    }
}

TEST(DescribeVcdiff, RefusesADamagedPatch)
{
    const testsupport::TempDir folder;
    const std::string patch = folder.Path("patch.vcdiff");
    testsupport::WriteFile(patch, vcdifftest::VcdiffPatch({vcdifftest::Window().target(0, 1).add("a")}));
    ApplyResult result;
    Described(patch, Language::English, result);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->detail, vcdiff::kTargetSegmentAhead);
}

} // namespace
