// What describe tells of a NINJA 2.0 patch: every field and every file, in both languages, and
// the same refusals as applying it.
#include "engine/rup/describe_rup.h"
#include "tests/engine/rup/rup_patches.h"

#include <gtest/gtest.h>

namespace {

using ruptest::Bytes;
using ruptest::Md5Hex;
using ruptest::RupPatch;

const std::string kFixtures = TORVEX2_PEER_PATCHES;

ApplyResult DescribeFile(const std::string& path, Language language, InfoLines& lines)
{
    fileio::File patch = fileio::File::Open(testsupport::Files(), path, fileio::Access::Read);
    const std::int64_t length = patch.SeekEnd();
    return rup::Describe(patch, length, language, lines);
}

ApplyResult DescribeBytes(const Bytes& bytes, Language language, InfoLines& lines)
{
    const testsupport::TempDir folder;
    testsupport::WriteFile(folder.Path("patch.rup"), bytes);
    return DescribeFile(folder.Path("patch.rup"), language, lines);
}

std::string Shown(const InfoLines& lines)
{
    std::string text;
    for (const InfoLine& line : lines)
        text += line.label + line.value + "\n";
    return text;
}

TEST(DescribeRup, APeerPatchShowsItsFileAndEmptyFields)
{
    InfoLines lines;
    ASSERT_EQ(DescribeFile(kFixtures + "/insert/maker-b.rup", Language::English, lines), std::nullopt);
    EXPECT_EQ(Shown(lines), "Text encoding: 8-bit code page (0)\nAuthor: \nVersion: \nTitle: \nGenre: \nLanguage: \n"
                            "Date: 20270103\nWeb: \nDescription: \nFiles: 1\nFile 1 name: \nFile 1 ROM type: raw (0)\n"
                            "File 1 source size: 48000\nFile 1 source MD5: 1e406ae06237d687e97f054099e28c9e\n"
                            "File 1 target size: 48600\nFile 1 target MD5: 38346420ef9b666676cfe02bc6a3f87d\n"
                            "File 1 XOR records: 188\nFile 1 overflow: 600 bytes appended\n");
}

TEST(DescribeRup, EveryFieldAndEveryFileOfAHandBuiltPatchInBothLanguages)
{
    const Bytes patch = RupPatch()
                            .field(rup::Field::Author, "Som\xE9")
                            .field(rup::Field::Title, "Quest")
                            .field(rup::Field::Date, "20240131")
                            .file("abcd", "ab", "one.sfc", 3)
                            .file("xy", "xz", "two.nes", 42)
                            .records("xy", "xz")
                            .end()
                            .bytes();
    InfoLines lines;
    ASSERT_EQ(DescribeBytes(patch, Language::English, lines), std::nullopt);
    const std::string shown = Shown(lines);
    for (const char* line :
         {"Author: Som\xC3\xA9\n", "Title: Quest\n", "Date: 20240131\n", "Files: 2\n", "File 1 name: one.sfc\n",
          "File 1 ROM type: SNES (3)\n", "File 1 overflow: 2 bytes cut\n", "File 1 XOR records: 0\n",
          "File 2 name: two.nes\n", "File 2 ROM type: 42\n", "File 2 overflow: none\n", "File 2 XOR records: 1\n"})
        EXPECT_NE(shown.find(line), std::string::npos) << line;
    EXPECT_NE(shown.find("File 2 source MD5: " + Md5Hex("xy") + "\nFile 2 target size: 2\nFile 2 target MD5: " + Md5Hex("xz")),
              std::string::npos);

    InfoLines thai;
    ASSERT_EQ(DescribeBytes(RupPatch().encoding(rup::kEncodingUtf8).field(rup::Field::Title, "เกม").file("a", "b").end().bytes(),
                            Language::Thai, thai),
              std::nullopt);
    const std::string shownThai = Shown(thai);
    EXPECT_NE(shownThai.find("การเข้ารหัสข้อความ: UTF-8\n"), std::string::npos);
    EXPECT_NE(shownThai.find("ชื่อเรื่อง: เกม\n"), std::string::npos);
    EXPECT_NE(shownThai.find("แฟ้มที่ 1 ชนิด ROM: ข้อมูลดิบ (0)\n"), std::string::npos);
}

TEST(DescribeRup, ADamagedPatchIsRefusedAsApplyRefusesIt)
{
    const struct {
        Bytes patch;
        ApplyFailure failure;
    } cases[] = {
        {RupPatch().file("a", "b").bytes(), ApplyFailure::PatchTruncated},
        {RupPatch().end().bytes(), ApplyFailure::PatchDamaged},
        {RupPatch().file("a", "b").record(1, "x").end().bytes(), ApplyFailure::ActionOutOfRange},
    };
    for (const auto& c : cases) {
        InfoLines lines;
        const ApplyResult described = DescribeBytes(c.patch, Language::English, lines);
        ASSERT_TRUE(described);
        EXPECT_EQ(described->failure, c.failure);
        EXPECT_EQ(ruptest::Run("a", c.patch).result, described);
    }
}

} // namespace
