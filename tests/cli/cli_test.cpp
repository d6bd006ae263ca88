// Runs the built torvex2-cli in a scratch folder and checks what a shell would see.
#include "tests/support/both_readers.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/ppf_patches.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/ppf_patches.h"
#include "tests/support/reference_bps.h"
#include "tests/support/reference_ups.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::Patch;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

using clirunner::Outcome;
using clirunner::RunCli;
using clirunner::RunCliAndKill;

// How long a whole run takes, once the files are in the cache: the span the kills fall into.
std::chrono::microseconds TimeOf(const std::function<void()>& run)
{
    run();
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

// Moments to kill a run at, each in the next of kKills equal parts of the span a whole run takes,
// so the kills cover the whole run. A run that ends before its kill shows that runs have become
// quicker than when timed, as the machine's load changes, so the span shrinks to that moment;
// and while too few kills have shown anything, more come, up to kMostKills. Those fall anywhere
// from half the span to one and a half spans past it: the span is the quickest run seen, and on a
// loaded machine (seen under wine on two cores, and with every test running at once) most runs
// take longer, so kills within it alone may never come late enough to reach a run's last writes.
class KillMoments {
public:
    static constexpr int kKills = 16;
    static constexpr int kMostKills = 96;

    KillMoments(std::chrono::microseconds whole, unsigned seed) : whole_(whole), random_(seed) {}

    bool More(bool enoughShown) const { return count_ < kKills || (!enoughShown && count_ < kMostKills); }

    std::chrono::microseconds Next()
    {
        const int part = count_++;
        const double at = part < kKills ? std::uniform_real_distribution<double>(part, part + 1)(random_) / kKills
                                        : std::uniform_real_distribution<double>(0.5, 2.5)(random_);
        return std::chrono::microseconds(static_cast<std::int64_t>(at * static_cast<double>(whole_.count())));
    }

    void RunEnded(std::chrono::microseconds moment) { whole_ = std::min(whole_, moment); }

private:
    std::chrono::microseconds whole_;
    std::mt19937 random_;
    int count_ = 0;
};

// File times come from a clock that moves in steps of a few milliseconds; the next run must start
// a step later than the last kill to see its leftovers as older than itself. On Windows it allows
// two seconds, for file systems that keep times in steps of two seconds.
void WaitForLeftoversToAge()
{
#ifdef _WIN32
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
#else
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
#endif
}

// The names in folder but the captured output of RunCli.
std::vector<std::string> FileNames(const TempDir& folder)
{
    std::vector<std::string> names = testsupport::NamesIn(folder);
    std::erase_if(names, [](const std::string& name) { return name == ".stdout" || name == ".stderr"; });
    return names;
}

// A target with its patch, a "-t" that only "--" lets through as a file name, and a changed
// file with its original.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(dir.Path("target"), "ABCD");
        WriteFile(dir.Path("-t"), "ABCD");
        WriteFile(dir.Path("patch"), Patch().record(1, "xy").eof());
        WriteFile(dir.Path("original"), "ABC");
        WriteFile(dir.Path("current"), "ABXD");
        WriteFile(dir.Path("far.ips"), Patch().rle(4, 2, 'z').record(1, "xy").eof(5));
        WriteFile(dir.Path("broken.ips"), Patch().record(1, "xy").append("EO"));
        WriteFile(dir.Path("grow.ips"), Patch().record(4, "E").eof());
        WriteFile(dir.Path("image.bps"),
                  testsupport::BpsPatch(Bytes(1024, 'a'), Bytes(1024, 'b')).targetRead(Bytes(1024, 'b')).bytes());
        WriteFile(dir.Path("digits"), "123456789");
        WriteFile(dir.Path("empty"), "");
        WriteFile(dir.Path("game.smc"), Bytes(512, '\0') + Bytes(1024, 'a'));
        WriteFile(dir.Path("digits!"), "123456789!");
        WriteFile(dir.Path("digits.bps"),
                  testsupport::BpsPatch("123456789", "12345678!").metadata("<a>\n</a>").sourceRead(8).targetRead("!").bytes());
        WriteFile(dir.Path("digits.ups"), testsupport::UpsPatch::Between("123456789", "123456789!").bytes());
    }
    TempDir dir;
};

const std::string kVersion = std::string("torvex2-cli ") + TORVEX2_VERSION + "\n";
const std::string kFarSummary = "Records: 2\nData records: 1\nRun-length records: 1\nLowest offset written: 1\n"
                                "Highest offset written: 5\nTarget length afterwards, at least: 5\n"
                                "Truncation length: 5\nRecord at 4542278 (offset reads EOF): no\n";

// game.smc: a header of 512 zeros before an image of 1024 letters a.
const std::string kGameCrc32 = "FFFCD9E9";
const std::string kGameMd5 = "f7f51cab5a82688a00ec58b967c376a2";
const std::string kGameSha1 = "15bb29a8a229bc2ea3b2970d35a5910c46c00234";
const std::string kImageCrc32 = "7C5597B9";
const std::string kImageMd5 = "c9a34cfc85d982698c6ac89f76071abd";
const std::string kImageSha1 = "8eca554631df9ead14510e1a70ae48c70f9b9384";

// The CRC32s of the BPS and UPS patches' results and of the patches themselves.
std::string Crc32Of(const Bytes& bytes)
{
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", referencecrc::Crc32(bytes));
    return hex;
}
const std::string kBpsResultCrc32 = Crc32Of("12345678!");
const std::string kUpsResultCrc32 = Crc32Of("123456789!");
// A patch's own CRC32 covers all of it but the last 4 bytes, where it stands.
std::string PatchCrc32Of(const Bytes& patch)
{
    return Crc32Of(patch.substr(0, patch.size() - 4));
}
const std::string kBpsCrc32 = PatchCrc32Of(
    testsupport::BpsPatch("123456789", "12345678!").metadata("<a>\n</a>").sourceRead(8).targetRead("!").bytes());
const std::string kUpsCrc32 = PatchCrc32Of(testsupport::UpsPatch::Between("123456789", "123456789!").bytes());

struct ExactCase {
    std::vector<std::string> arguments;
    int status;
    Bytes out;
    Bytes err;
};

TEST_F(CliTest, OutcomesGoToTheirStreamsExactly)
{
    const ExactCase cases[] = {
        {{"apply", "target", "patch"}, 0, "Patching done.\n", ""},
        {{"apply", "--language", "Thai", "target", "patch"}, 0, "กระทำการ IPS เรียบร้อย\n", ""},
        {{"apply", "target", "patch", "--language=Thai"}, 0, "กระทำการ IPS เรียบร้อย\n", ""},
        {{"apply", "--language", "thai", "target", "patch"}, 0, "Patching done.\n", ""},
        {{"apply", "--", "-t", "patch"}, 0, "Patching done.\n", ""},
        {{"make", "current", "original", "new.ips"}, 0, "Making done.\n", ""},
        {{"make", "--language", "Thai", "current", "original", "new.ips"}, 0, "สร้างเสร็จเรียบร้อย\n", ""},
        {{"make", "--language", "THAI", "current", "original", "new.ips"}, 0, "Making done.\n", ""},
        {{"make", "--compact", "current", "original", "new.ips"}, 0, "Making done.\n", ""},
        {{"apply", "missing", "patch"}, 1, "", "Target file not found\n"},
        {{"apply", "target", "patch", "grow.ips"}, 0, "Patching done.\n", ""},
        {{"apply", "target", "patch", "broken.ips"}, 1, "", "Patch 2 of 2: IPS file structture error\n"},
        {{"apply", "--language", "Thai", "target", "patch", "patch", "missing"}, 1, "",
         "ตัวแพตช์ที่ 3 จาก 3: ไม่พบตัว IPS\n"},
        {{"apply", "--header", "strip", "target", "patch"}, 1, "", "This file has no 512-byte copier header\n"},
        {{"apply", "--header=add", "game.smc", "patch"}, 1, "",
         "This file already has a 512-byte copier header\n"},
        {{"apply", "--header", "strip", "game.smc", "patch"}, 0,
         "Patching done.\nThe file's 512-byte header was kept.\n", ""},
        {{"apply", "--language", "Thai", "game.smc", "image.bps"}, 0,
         "กระทำการ IPS เรียบร้อย\nส่วนหัว 512 ไบต์ของแฟ้มยังคงอยู่ตามเดิม\n", ""},
        {{"apply", "--language", "Thai", "missing", "patch"}, 1, "", "ไม่พบแฟ้มที่จะถูกIPS\n"},
        {{"make", "current", "original", "no/such/folder/new.ips"}, 1, "",
         "IPS file creating error\nFile name may not valid.\n"},
        {{"check", "target", "patch"}, 0, "CRC32 of the file: DB1720A5\nThe patch fits this file.\n", ""},
        {{"check", "--language", "Thai", "target", "patch"}, 0, "CRC32 ของแฟ้ม: DB1720A5\nตัว IPS ใช้กับแฟ้มนี้ได้\n", ""},
        {{"check", "original", "far.ips"}, 1, "CRC32 of the file: A3830348\n",
         "IPS points beyond the end of target file (4-3)\nTo let the patch make the file longer, the gap filled with zeros, apply with --extend\n"},
        {{"check", "game.smc", "patch"}, 0,
         "CRC32 of the file: " + kGameCrc32 + "\nCopier header: 512 bytes\nCRC32 without the header: " + kImageCrc32
             + "\nThe patch fits this file.\nThis file has a 512-byte copier header; if the patch is for the file "
               "without it, apply with --header strip\n",
         ""},
        // check makes apply's decisions: the header rule, --header, several patches.
        {{"check", "game.smc", "image.bps"}, 0,
         "CRC32 of the file: " + kGameCrc32 + "\nCopier header: 512 bytes\nCRC32 without the header: " + kImageCrc32
             + "\nCRC32 the patch expects: " + kImageCrc32
             + "\nThis file is the one the patch is for.\nThe patch is for this file without its 512-byte copier "
               "header, which apply keeps.\n",
         ""},
        {{"check", "--header", "strip", "game.smc", "patch"}, 0,
         "CRC32 of the file: " + kGameCrc32 + "\nCopier header: 512 bytes\nCRC32 without the header: " + kImageCrc32
             + "\nThe patch fits this file.\nThe patch is for this file without its 512-byte copier header, which "
               "apply keeps.\n",
         ""},
        {{"check", "--header", "strip", "target", "patch"}, 1, "CRC32 of the file: DB1720A5\n",
         "This file has no 512-byte copier header\n"},
        {{"check", "target", "patch", "grow.ips"}, 0, "CRC32 of the file: DB1720A5\nThe patch fits this file.\n", ""},
        {{"check", "target", "patch", "broken.ips"}, 1, "CRC32 of the file: DB1720A5\n",
         "Patch 2 of 2: IPS file structture error\n"},
        {{"check", "--reverse", "digits!", "digits.ups"}, 0,
         "CRC32 of the file: " + kUpsResultCrc32 + "\nCRC32 the patch expects: CBF43926, or " + kUpsResultCrc32
             + " in reverse\nThis file is the one the patch makes: apply --reverse turns it back into the one it is "
               "for.\n",
         ""},
        {{"check", "--extend", "original", "far.ips"}, 0, "CRC32 of the file: A3830348\nThe patch fits this file.\n",
         ""},
        {{"check", "missing", "patch"}, 1, "", "Target file not found\n"},
        {{"info", "far.ips"}, 0, kFarSummary, ""},
        {{"info", "--records", "far.ips"}, 0, kFarSummary + "4 run 2 122\n1 data 2\n", ""},
        {{"info", "--language", "Thai", "patch"}, 0,
         "ระเบียนทั้งหมด: 1\nระเบียนข้อมูล: 1\nระเบียนค่าซ้ำ: 0\nตำแหน่งต่ำสุดที่เขียน: 1\n"
         "ตำแหน่งสูงสุดที่เขียน: 2\nความยาวแฟ้มหลังแก้ อย่างน้อย: 3\nความยาวที่ตัดแฟ้มเหลือ: ไม่มี\n"
         "ระเบียนที่ตำแหน่ง 4542278 (ตำแหน่งอ่านได้ว่า EOF): ไม่มี\n",
         ""},
        {{"info", "--records", "broken.ips"}, 1, "", "IPS file structture error\n"},
        {{"info", "missing"}, 1, "", "IPS file not found\n"},
        {{"info", "digits"}, 0,
         "Size: 9 bytes\nCRC32: CBF43926\nMD5: 25f9e794323b453885f5181f1b624d0b\n"
         "SHA-1: f7c3bc1d808e04732adf679965ccc34ca7ae3441\nCopier header: none\n",
         ""},
        {{"info", "--language", "Thai", "digits"}, 0,
         "ขนาด: 9 ไบต์\nCRC32: CBF43926\nMD5: 25f9e794323b453885f5181f1b624d0b\n"
         "SHA-1: f7c3bc1d808e04732adf679965ccc34ca7ae3441\nส่วนหัวจากเครื่องก๊อปปี้: ไม่มี\n",
         ""},
        {{"info", "empty"}, 0,
         "Size: 0 bytes\nCRC32: 00000000\nMD5: d41d8cd98f00b204e9800998ecf8427e\n"
         "SHA-1: da39a3ee5e6b4b0d3255bfef95601890afd80709\nCopier header: none\n",
         ""},
        {{"info", "game.smc"}, 0,
         "Size: 1536 bytes\nCRC32: " + kGameCrc32 + "\nMD5: " + kGameMd5 + "\nSHA-1: " + kGameSha1
             + "\nCopier header: 512 bytes\nCRC32 without the header: " + kImageCrc32
             + "\nMD5 without the header: " + kImageMd5 + "\nSHA-1 without the header: " + kImageSha1 + "\n",
         ""},
        {{"apply", "digits", "digits.bps"}, 0, "Patching done.\n", ""},
        {{"apply", "--ignore-checksum", "digits!", "digits.bps"}, 0, "Patching done. Checksums were ignored.\n", ""},
        {{"apply", "--ignore-checksum", "--language", "Thai", "digits", "digits.ups"}, 0,
         "กระทำการแพตช์เรียบร้อย โดยไม่ได้ตรวจ CRC32\n", ""},
        {{"apply", "--ignore-checksum", "target", "patch"}, 0, "Patching done.\n", ""},
        {{"--language", "Thai", "apply", "--ignore-checksum", "digits", "digits.ups"}, 0,
         "กระทำการแพตช์เรียบร้อย โดยไม่ได้ตรวจ CRC32\n", ""},
        {{"apply", "digits!", "digits.ups"}, 0, "This file already has this patch's changes; nothing was written.\n", ""},
        {{"apply", "--reverse", "digits!", "digits.ups"}, 0, "The file was turned back into the one the patch is for.\n",
         ""},
        {{"apply", "target", "digits.bps"}, 1, "",
         "This patch is for another file: it expects 9 bytes with CRC32 CBF43926; this file has 4 bytes with CRC32 "
         "DB1720A5\n"},
        {{"apply", "--language", "Thai", "target", "digits.ups"}, 1, "",
         "ตัวแพตช์นี้ใช้กับแฟ้มอื่น: ต้องการแฟ้มขนาด 9 ไบต์ CRC32 CBF43926 แต่แฟ้มนี้ขนาด 4 ไบต์ CRC32 DB1720A5\n"},
        {{"check", "digits", "digits.bps"}, 0,
         "CRC32 of the file: CBF43926\nCRC32 the patch expects: CBF43926\nThis file is the one the patch is for.\n", ""},
        {{"check", "digits!", "digits.ups"}, 0,
         "CRC32 of the file: " + kUpsResultCrc32 + "\nCRC32 the patch expects: CBF43926, or " + kUpsResultCrc32
             + " in reverse\nThis file already has this patch's changes; nothing was written.\nThis file is the one the "
               "patch makes: apply --reverse turns it back into the one it is for.\n",
         ""},
        {{"check", "target", "digits.bps"}, 1, "CRC32 of the file: DB1720A5\nCRC32 the patch expects: CBF43926\n",
         "This patch is for another file: it expects 9 bytes with CRC32 CBF43926; this file has 4 bytes with CRC32 "
         "DB1720A5\n"},
        {{"info", "--records", "digits.bps"}, 0,
         "Format: BPS\nSource size: 9 bytes\nSource CRC32: CBF43926\nTarget size: 9 bytes\nTarget CRC32: "
             + kBpsResultCrc32 + "\nPatch CRC32: " + kBpsCrc32
             + "\nMetadata size: 8 bytes\nMetadata: <a> </a>\nActions: 2\nSourceRead actions: 1\n"
               "TargetRead actions: 1\nSourceCopy actions: 0\nTargetCopy actions: 0\n",
         ""},
        {{"info", "digits.ups"}, 0,
         "Format: UPS\nSource size: 9 bytes\nSource CRC32: CBF43926\nTarget size: 10 bytes\nTarget CRC32: "
             + kUpsResultCrc32 + "\nPatch CRC32: " + kUpsCrc32 + "\nHunks: 1\n",
         ""},
        {{"--version"}, 0, kVersion, ""},
        {{"apply", "--version"}, 0, kVersion, ""},
        {{"make", "--version", "current"}, 0, kVersion, ""},
        {{"check", "--version"}, 0, kVersion, ""},
        {{"info", "--records", "--version"}, 0, kVersion, ""},
    };
    for (const ExactCase& c : cases) {
        SetUp();
        const Outcome outcome = RunCli(dir, c.arguments);
        const std::string name = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << name;
        EXPECT_EQ(outcome.out, c.out) << name;
        EXPECT_EQ(outcome.err, c.err) << name;
        if (c.arguments[0] != "apply") {
            EXPECT_EQ(ReadFile(dir.Path("target")), "ABCD") << name;
            EXPECT_EQ(ReadFile(dir.Path("original")), "ABC") << name;
        }
    }
}

// Names reach the files as they were typed, and Thai texts come out as they stand, on every
// platform (Windows hands the program its arguments in UTF-16).
TEST_F(CliTest, ThaiFileNamesAndTextsPassThrough)
{
    const std::string target = "เกม.bin";
    const std::string patch = "แก้ไข.ips";
    WriteFile(dir.Path(target), "ABCD");
    const Outcome made = RunCli(dir, {"make", "--language", "Thai", "current", "original", patch});
    EXPECT_EQ(made.status, 0);
    EXPECT_EQ(made.out, "สร้างเสร็จเรียบร้อย\n");
    const Outcome applied = RunCli(dir, {"apply", "--backup", "--language", "Thai", target, patch});
    EXPECT_EQ(applied.status, 0);
    EXPECT_EQ(applied.out, "กระทำการ IPS เรียบร้อย\n");
    EXPECT_EQ(ReadFile(dir.Path(target)), "ABXD");
    EXPECT_EQ(ReadFile(dir.Path(target + ".bak")), "ABCD");
    const Outcome missing = RunCli(dir, {"apply", "--language", "Thai", "ไม่มี.bin", patch});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "ไม่พบแฟ้มที่จะถูกIPS\n");
}

// far32.ips writes "Q" at 6, past the end of original ("ABC").
const Bytes kFarIps32 = Bytes("IPS32") + Bytes("\0\0\0\x06\0\x01Q", 7) + "EEOF";

TEST_F(CliTest, ExtendLetsRecordsStartPastTheEndFillingTheGapWithZeros)
{
    WriteFile(dir.Path("far32.ips"), kFarIps32);
    // Two records past the end, near enough to be written back as one stretch with the gap.
    WriteFile(dir.Path("gaps.ips"), Patch().record(5, "a").record(8, "b").eof());
    const struct {
        std::vector<std::string> arguments;
        int status;
        Bytes err;
        Bytes original; // after the run
    } cases[] = {
        {{"apply", "--extend", "original", "far.ips"}, 0, "", Bytes("Axy\0z", 5)},
        {{"apply", "--extend", "original", "far32.ips"}, 0, "", Bytes("ABC\0\0\0Q", 7)},
        {{"apply", "original", "far32.ips"}, 1,
         "IPS points beyond the end of target file (6-3)\nTo let the patch make the file longer, the gap filled with "
         "zeros, apply with --extend\n",
         "ABC"},
        {{"apply", "--extend", "original", "patch", "far32.ips"}, 0, "", Bytes("Axy\0\0\0Q", 7)},
        {{"apply", "--extend", "original", "gaps.ips"}, 0, "", Bytes("ABC\0\0a\0\0b", 9)},
        {{"apply", "--language", "Thai", "original", "far.ips"}, 1,
         "ตัว IPS ชี้ไปเกินสิ้นสุดแฟ้ม (4-3)\nหากต้องการให้ตัวแพตช์ขยายแฟ้มให้ยาวขึ้นโดยเติมศูนย์ในช่วงที่ว่าง ให้แพตช์ด้วย --extend\n", "ABC"},
    };
    for (const auto& c : cases) {
        SetUp();
        const Outcome outcome = RunCli(dir, c.arguments);
        const std::string name = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << name;
        EXPECT_EQ(outcome.err, c.err) << name;
        EXPECT_EQ(ReadFile(dir.Path("original")), c.original) << name;
    }
}

// --output: the file given stays as it was, and the new file appears only whole, replacing what
// stood there only on success.
TEST_F(CliTest, OutputWritesTheResultToANewFileOnly)
{
    const struct {
        std::vector<std::string> arguments;
        int status;
        Bytes out;
        Bytes err;
        Bytes made; // at "new" afterwards; "old" stood there before
    } cases[] = {
        {{"apply", "-o", "new", "target", "patch"}, 0, "Patching done.\n", "", "AxyD"},
        {{"apply", "--output", "new", "digits", "digits.bps"}, 0, "Patching done.\n", "", "12345678!"},
        {{"apply", "--output=new", "target", "patch", "grow.ips"}, 0, "Patching done.\n", "", "AxyDE"},
        {{"apply", "-o", "new", "game.smc", "image.bps"}, 0, "Patching done.\nThe file's 512-byte header was kept.\n",
         "", Bytes(512, '\0') + Bytes(1024, 'b')},
        {{"apply", "-o", "new", "--extend", "original", "far.ips"}, 0, "Patching done.\n", "", Bytes("Axy\0z", 5)},
        {{"apply", "-o", "new", "digits!", "digits.ups"}, 0,
         "This file already has this patch's changes; nothing was written.\n", "", "old"},
        {{"apply", "-o", "new", "target", "patch", "broken.ips"}, 1, "", "Patch 2 of 2: IPS file structture error\n",
         "old"},
        {{"apply", "-o", "new", "target", "digits.bps"}, 1, "",
         "This patch is for another file: it expects 9 bytes with CRC32 CBF43926; this file has 4 bytes with CRC32 "
         "DB1720A5\n",
         "old"},
        {{"apply", "-o", "target", "target", "patch"}, 1, "", "The new file must not be the file to patch\n", "old"},
        {{"apply", "-o", "./target", "target", "patch"}, 1, "", "The new file must not be the file to patch\n", "old"},
        {{"apply", "-o", "grow.ips", "target", "patch", "grow.ips"}, 1, "", "The new file must not be a patch\n", "old"},
        {{"apply", "-o", "target.bak", "target", "patch"}, 1, "",
         "The new file must not be the backup of the file to patch\n", "old"},
        {{"apply", "--language", "Thai", "-o", "patch", "target", "patch"}, 1, "", "แฟ้มใหม่ต้องไม่ใช่ตัวแพตช์\n", "old"},
        {{"apply", "-o", "no/such/folder/new", "target", "patch"}, 1, "", "New file writing error\n", "old"},
    };
    for (const auto& c : cases) {
        SetUp();
        WriteFile(dir.Path("new"), "old");
        const std::vector<std::string> before = FileNames(dir);
        const Outcome outcome = RunCli(dir, c.arguments);
        const std::string name = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << name;
        EXPECT_EQ(outcome.out, c.out) << name;
        EXPECT_EQ(outcome.err, c.err) << name;
        EXPECT_EQ(ReadFile(dir.Path("new")), c.made) << name;
        EXPECT_EQ(ReadFile(dir.Path("target")), "ABCD") << name;
        EXPECT_EQ(ReadFile(dir.Path("game.smc")), Bytes(512, '\0') + Bytes(1024, 'a')) << name;
        EXPECT_EQ(ReadFile(dir.Path("patch")), Patch().record(1, "xy").eof().bytes()) << name;
        EXPECT_EQ(FileNames(dir), before) << name << ": no working copy or backup is left";
    }
}

// A check that goes through working copies (several patches, a copier header) removes them.
TEST_F(CliTest, ACheckThroughWorkingCopiesLeavesNoFileBehind)
{
    const std::vector<std::string> before = FileNames(dir);
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"check", "target", "patch", "grow.ips"}, {"check", "game.smc", "image.bps"}, {"check", "target", "patch", "broken.ips"}}) {
        RunCli(dir, arguments);
        EXPECT_EQ(FileNames(dir), before) << ::testing::PrintToString(arguments);
        EXPECT_EQ(ReadFile(dir.Path("game.smc")), Bytes(512, '\0') + Bytes(1024, 'a'));
    }
}

struct UsageCase {
    std::vector<std::string> arguments;
    int status;         // 0: the usage was asked for and goes to standard output
    std::string names;  // a word the usage text must hold
};

TEST_F(CliTest, HelpAndBadCommandLinesShowTheUsageAndTouchNoFile)
{
    const UsageCase cases[] = {
        {{}, 2, "make"},
        {{"patch", "target", "patch"}, 2, "apply"},
        {{"apply", "target"}, 2, "TARGET PATCH"},
        {{"apply", "--header", "shift", "target", "patch"}, 2, "--header strip"},
        {{"apply", "target", "patch", "--header"}, 2, "--header strip"},
        {{"check", "--output", "new.ips", "target", "patch"}, 2, "every decision"},
        {{"apply", "--backup", "-o", "new.ips", "target", "patch"}, 2, "--output NEW"},
        {{"apply", "target", "patch", "--output"}, 2, "--output NEW"},
        {{"make", "--extend", "current", "original", "new.ips"}, 2, "CURRENT ORIGINAL PATCH"},
        {{"apply", "target", "patch", "--language"}, 2, "--language"},
        {{"apply", "--force", "target", "patch"}, 2, "--backup"},
        {{"make", "--backup", "current", "original", "new.ips"}, 2, "CURRENT ORIGINAL PATCH"},
        {{"apply", "--compact", "target", "patch"}, 2, "TARGET PATCH"},
        {{"make", "--help"}, 0, "--compact"},
        {{"make", "current", "original"}, 2, "CURRENT ORIGINAL PATCH"},
        {{"make", "--format", "zip", "current", "original", "new.ips"}, 2, "--format"},
        {{"make", "--format", "current", "original", "new.ips"}, 2, "--format"},
        {{"make", "--metadata", "current", "current", "original", "new.ips"}, 2, "--metadata"},
        {{"make", "--compact", "current", "original", "new.bps"}, 2, "--compact"},
        {{"apply", "--format", "bps", "target", "patch"}, 2, "TARGET PATCH"},
        // An option where the name should be: no language called "--backup", and no backup lost.
        {{"apply", "--language", "--backup", "target", "patch"}, 2, "--language"},
        {{"apply", "--language=--backup", "target", "patch"}, 2, "--language"},
        {{"make", "--language", "--", "current", "original", "new.ips"}, 2, "--language"},
        {{"--help"}, 0, "make"},
        {{"-h"}, 0, "apply"},
        {{"apply", "--help"}, 0, "--backup"},
        {{"apply", "target", "patch", "--help"}, 0, "--backup"},
        {{"make", "current", "--bogus", "--help"}, 0, "CURRENT ORIGINAL PATCH"},
        {{"check", "target"}, 2, "TARGET PATCH"},
        {{"check", "--backup", "target", "patch"}, 2, "every decision"},
        {{"info"}, 2, "info [--records]"},
        {{"info", "--records", "patch", "patch"}, 2, "info [--records]"},
        {{"apply", "--records", "target", "patch"}, 2, "--backup"},
        {{"apply", "--help"}, 0, "--ignore-checksum"},
        {{"check", "--help"}, 0, "every decision"},
        {{"info", "--version", "--help"}, 0, "--records"},
        {{"--help"}, 0, "check"},
        {{"--help"}, 0, "info"},
#ifdef _WIN32
        {{"/?"}, 0, "make"},
        {{"apply", "/?"}, 0, "--backup"},
        {{"info", "patch", "/?"}, 0, "--records"},
#endif
    };
    for (const UsageCase& c : cases) {
        SetUp();
        const Outcome outcome = RunCli(dir, c.arguments);
        const std::string name = ::testing::PrintToString(c.arguments);
        const Bytes& usage = c.status == 0 ? outcome.out : outcome.err;
        const Bytes& other = c.status == 0 ? outcome.err : outcome.out;
        EXPECT_EQ(outcome.status, c.status) << name;
        EXPECT_NE(usage.find("Usage:"), Bytes::npos) << name << usage;
        EXPECT_NE(usage.find(c.names), Bytes::npos) << name << usage;
        std::istringstream lines(usage);
        for (std::string line; std::getline(lines, line);)
            if (!line.starts_with("torvex2-cli:")) { // the mistake itself names what was given
                EXPECT_LE(line.size(), 80u) << name << ": a line wider than a terminal: " << line;
            }
        EXPECT_EQ(other, "") << name;
        EXPECT_EQ(ReadFile(dir.Path("target")), "ABCD") << name;
        EXPECT_FALSE(testsupport::Exists(dir.Path("new.ips"))) << name;
    }
}

TEST_F(CliTest, BackupOnlyWhenAskedAndHoldsTheOldContents)
{
    ASSERT_EQ(RunCli(dir, {"apply", "target", "patch"}).status, 0);
    EXPECT_EQ(ReadFile(dir.Path("target")), "AxyD");
    EXPECT_FALSE(testsupport::Exists(dir.Path("target.bak")));

    WriteFile(dir.Path("target"), "ABCD");
    ASSERT_EQ(RunCli(dir, {"apply", "--backup", "target", "patch"}).status, 0);
    EXPECT_EQ(ReadFile(dir.Path("target")), "AxyD");
    EXPECT_EQ(ReadFile(dir.Path("target.bak")), "ABCD");
}

TEST_F(CliTest, ASeriesGoesInWholeOrNotAtAllWithOneBackup)
{
    const std::vector<std::string> before = FileNames(dir);
    EXPECT_EQ(RunCli(dir, {"apply", "--backup", "target", "patch", "grow.ips", "broken.ips"}).status, 1);
    EXPECT_EQ(ReadFile(dir.Path("target")), "ABCD");
    EXPECT_EQ(FileNames(dir), before);

    ASSERT_EQ(RunCli(dir, {"apply", "--backup", "target", "patch", "grow.ips"}).status, 0);
    EXPECT_EQ(ReadFile(dir.Path("target")), "AxyDE");
    EXPECT_EQ(ReadFile(dir.Path("target.bak")), "ABCD");

    ASSERT_EQ(RunCli(dir, {"apply", "--header", "strip", "game.smc", "patch"}).status, 0);
    EXPECT_EQ(ReadFile(dir.Path("game.smc")), Bytes(512, '\0') + "axy" + Bytes(1021, 'a'));
}

// Catches the two source files handed over in the wrong order.
TEST_F(CliTest, AMadePatchTurnsTheOriginalIntoTheCurrentFile)
{
    Bytes current = testsupport::Pattern(300'000, 1);
    current[7] ^= 0x55;
    current.replace(123'456, 3, "new");
    current += "tail";
    WriteFile(dir.Path("original"), testsupport::Pattern(300'000, 1));
    WriteFile(dir.Path("copy"), testsupport::Pattern(300'000, 1));
    WriteFile(dir.Path("current"), current);

    for (const std::vector<std::string>& make : {std::vector<std::string>{"make"}, {"make", "--compact"}}) {
        std::vector<std::string> arguments = make;
        arguments.insert(arguments.end(), {"current", "original", "new.ips"});
        WriteFile(dir.Path("copy"), testsupport::Pattern(300'000, 1));
        ASSERT_EQ(RunCli(dir, arguments).status, 0) << make.size();
        ASSERT_EQ(RunCli(dir, {"apply", "copy", "new.ips"}).status, 0) << make.size();
        EXPECT_EQ(ReadFile(dir.Path("copy")), current) << make.size();
        EXPECT_EQ(testsupport::ReadingFault(ReadFile(dir.Path("new.ips")), testsupport::Pattern(300'000, 1), current),
                  "")
            << make.size();
    }
}

// The patch's name chooses the format, --format wins over it, and --metadata fills a BPS
// patch's metadata.
TEST_F(CliTest, MakeWritesTheFormatTheNameOrFormatAsksFor)
{
    WriteFile(dir.Path("notes.xml"), "<notes/>");
    struct Case {
        std::vector<std::string> arguments;
        std::string patch;
        std::string starts; // the format's first bytes
        std::string metadata;
    };
    const Case cases[] = {
        {{"current", "original", "new.bps"}, "new.bps", "BPS1", ""},
        {{"current", "original", "NEW.UPS"}, "NEW.UPS", "UPS1", ""},
        {{"--format", "bps", "current", "original", "new.ips"}, "new.ips", "BPS1", ""},
        {{"--format=ips", "current", "original", "new.bps"}, "new.bps", "PATCH", ""},
        {{"--format", "ups", "current", "original", "new"}, "new", "UPS1", ""},
        {{"--metadata", "notes.xml", "current", "original", "new.bps"}, "new.bps", "BPS1", "<notes/>"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"make"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome made = RunCli(dir, arguments);
        ASSERT_EQ(made.status, 0) << c.patch << ": " << made.err;
        EXPECT_EQ(made.out, "Making done.\n") << c.patch;
        const Bytes patch = ReadFile(dir.Path(c.patch));
        EXPECT_EQ(patch.substr(0, c.starts.size()), c.starts) << c.patch;
        if (c.starts == "BPS1") {
            const referencebps::Outcome outcome = referencebps::Apply("ABC", patch);
            EXPECT_EQ(outcome.patched, "ABXD") << c.patch;
            EXPECT_EQ(outcome.header.metadata, c.metadata) << c.patch;
        } else if (c.starts == "UPS1") {
            EXPECT_EQ(referenceups::Apply("ABC", patch).patched, "ABXD") << c.patch;
        }
    }
}

TEST_F(CliTest, CompactMakeBridgesShortGapsAndWritesRepeatsAsRuns)
{
    WriteFile(dir.Path("original"), "ABCDE" + Bytes(20, '.'));
    WriteFile(dir.Path("current"), "AXCYE" + Bytes(20, '!'));
    ASSERT_EQ(RunCli(dir, {"make", "--compact", "current", "original", "new.ips"}).status, 0);
    EXPECT_EQ(ReadFile(dir.Path("new.ips")), Patch().record(1, "XCY").rle(5, 20, '!').eof().bytes());
}

// A done text or a summary that never reached standard output is a failure, for every command.
TEST_F(CliTest, AnOutputThatCannotBeWrittenFailsTheCommand)
{
#ifdef _WIN32
    GTEST_SKIP() << "no device that refuses every write on Windows";
#else
    const Bytes full = "Standard output writing error\nThere is no space left on the disk\n";
    const struct {
        std::vector<std::string> arguments;
        Bytes err;
    } cases[] = {
        {{"info", "far.ips"}, full},
        {{"info", "--records", "--language", "Thai", "far.ips"},
         "ไม่สามารถเขียนผลลัพธ์ออกทางเอาต์พุตมาตรฐาน\nพื้นที่บนดิสก์เต็ม\n"},
        {{"check", "target", "patch"}, full},
        {{"apply", "target", "patch"}, full},
        {{"make", "current", "original", "new.ips"}, full},
        {{"--help"}, full},
        {{"info", "missing"}, "IPS file not found\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = clirunner::RunCliWithOutputTo(dir, c.arguments, "/dev/full");
        const std::string name = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(outcome.status, 1) << name;
        EXPECT_EQ(outcome.err, c.err) << name;
    }
#endif
}

// Past a file-size limit the program reports the failed write instead of being ended by the
// signal, and leaves the older files as they were with nothing beside them.
TEST_F(CliTest, AFileSizeLimitIsReportedAndLeavesNoHalfFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "no file size limit on Windows: the fault sweep fails the writes there";
#else
    const std::int64_t limit = 64 << 10;
    WriteFile(dir.Path("big target"), testsupport::Pattern(4 * limit));
    WriteFile(dir.Path("big current"), testsupport::Pattern(4 * limit, 1));
    WriteFile(dir.Path("new.ips"), "an older patch");
    const struct {
        std::vector<std::string> arguments;
        Bytes err;
    } cases[] = {
        {{"make", "big current", "original", "new.ips"}, "IPS file writing error\n"},
        {{"apply", "--backup", "big target", "patch"}, "Backup file creating error\n"},
    };
    for (const auto& c : cases) {
        const auto names = FileNames(dir);
        const Outcome outcome = clirunner::RunCliUnderFileSizeLimit(dir, c.arguments, limit);
        const std::string name = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(outcome.status, 1) << name;
        EXPECT_EQ(outcome.err, c.err) << name;
        EXPECT_EQ(ReadFile(dir.Path("new.ips")), "an older patch") << name;
        EXPECT_EQ(ReadFile(dir.Path("big target")), testsupport::Pattern(4 * limit)) << name;
        EXPECT_EQ(FileNames(dir), names) << name;
    }
#endif
}

// Killed at any moment, a make leaves the older patch byte for byte, or the whole new one, never
// anything between; the next run removes what killed runs left.
TEST_F(CliTest, AKilledMakeLeavesTheOlderPatch)
{
    Bytes current = testsupport::Pattern(8 << 20, 2);
    for (std::size_t at = 0; at < current.size(); at += 3)
        current[at] = static_cast<char>(~current[at]);
    WriteFile(dir.Path("original"), testsupport::Pattern(8 << 20, 2));
    WriteFile(dir.Path("current"), current);
    const std::vector<std::string> make{"make", "current", "original", "new.ips"};
    const auto whole = TimeOf([&] { ASSERT_EQ(RunCli(dir, make).status, 0); });
    const Bytes newer = ReadFile(dir.Path("new.ips"));
    const Bytes older = "an older patch";
    WriteFile(dir.Path("new.ips"), older);
    const auto names = FileNames(dir);

    KillMoments moments(whole, 11);
    int killedMidway = 0;
    while (moments.More(killedMidway >= 4)) {
        const std::chrono::microseconds delay = moments.Next();
        const bool killed = RunCliAndKill(dir, make, delay);
        const Bytes patch = ReadFile(dir.Path("new.ips"));
        // A kill after the rename, while the program is on its way out, leaves the new patch.
        EXPECT_TRUE(patch == older || patch == newer) << "killed after " << delay.count() << " us";
        killedMidway += killed;
        if (!killed)
            moments.RunEnded(delay);
        WriteFile(dir.Path("new.ips"), older);
    }
    EXPECT_GE(killedMidway, 4) << "too few kills came before the end to show anything";
    WaitForLeftoversToAge();
    ASSERT_EQ(RunCli(dir, make).status, 0);
    EXPECT_TRUE(ReadFile(dir.Path("new.ips")) == newer);
    EXPECT_EQ(FileNames(dir), names);
}

// Ended by SIGTERM, SIGHUP or SIGINT at any moment, a make or a backup removes its temporary
// file before it ends with that signal's status: nothing is left for a later run to clean up.
TEST_F(CliTest, ASignalThatEndsTheProgramLeavesNoTemporaryFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "no such signals on Windows";
#else
    Bytes current = testsupport::Pattern(8 << 20, 6);
    for (std::size_t at = 0; at < current.size(); at += 3)
        current[at] = static_cast<char>(~current[at]);
    WriteFile(dir.Path("original"), testsupport::Pattern(8 << 20, 6));
    WriteFile(dir.Path("current"), current);
    WriteFile(dir.Path("new.ips"), "an older patch");
    const std::vector<std::string> make{"make", "current", "original", "new.ips"};
    const std::vector<std::string> backup{"apply", "--backup", "current", "patch"};
    const auto names = FileNames(dir);
    for (const auto& [arguments, name] : {std::pair{make, "make"}, std::pair{backup, "apply --backup"}}) {
        const auto whole = TimeOf([&] { ASSERT_EQ(RunCli(dir, arguments).status, 0); });
        std::filesystem::remove(dir.Path("current.bak"));
        WriteFile(dir.Path("current"), current);
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
            KillMoments moments(whole, static_cast<unsigned>(signal));
            int endedMidway = 0;
            while (moments.More(endedMidway >= 2)) {
                const std::chrono::microseconds delay = moments.Next();
                const int ended = clirunner::RunCliAndSignal(dir, arguments, delay, signal);
                EXPECT_TRUE(ended == signal || ended == 0) << name << ", signal " << signal << ": " << ended;
                endedMidway += ended == signal;
                if (ended == 0)
                    moments.RunEnded(delay);
                std::filesystem::remove(dir.Path("current.bak"));
                EXPECT_EQ(FileNames(dir), names) << name << ", signal " << signal << " after " << delay.count() << " us";
                WriteFile(dir.Path("current"), current);
            }
            EXPECT_GE(endedMidway, 2) << name << ", signal " << signal;
        }
    }
#endif
}

// Killed at any moment, an apply with --backup leaves the backup that stood there or the whole
// new one, never a part of one or none.
TEST_F(CliTest, AKilledApplyLeavesTheOldBackupOrTheWholeNewOne)
{
    const Bytes original = testsupport::Pattern(8 << 20, 4);
    const Bytes oldBackup = testsupport::Pattern(1000, 9);
    Patch patch;
    // Records far enough apart to be written one by one, so writing them takes a while.
    for (std::uint32_t at = 0; at < original.size(); at += 4 << 10)
        patch.record(at, testsupport::Pattern(1000, at));
    patch.rle(static_cast<std::uint32_t>(original.size()), 60000, 'g');
    WriteFile(dir.Path("big target"), original);
    WriteFile(dir.Path("big patch"), patch.eof());
    const std::vector<std::string> apply{"apply", "--backup", "big target", "big patch"};
    const auto whole = TimeOf([&] { ASSERT_EQ(RunCli(dir, apply).status, 0); });
    const Bytes patched = ReadFile(dir.Path("big target"));
    WriteFile(dir.Path("big target"), original);
    WriteFile(dir.Path("big target.bak"), oldBackup);
    const auto names = FileNames(dir);

    KillMoments moments(whole, 12);
    int touched = 0;
    int killedMidway = 0;
    while (moments.More(killedMidway >= 4 && touched >= 1)) {
        const std::chrono::microseconds delay = moments.Next();
        const bool killed = RunCliAndKill(dir, apply, delay);
        killedMidway += killed;
        if (!killed)
            moments.RunEnded(delay);
        touched += ReadFile(dir.Path("big target")) != original;
        // Killed between its two renames, the run left the older backup under its side name.
        const std::string older = dir.Path(".torvex2-big target.bak.older");
        const std::string named = dir.Path("big target.bak");
        const Bytes backup = ReadFile(testsupport::Exists(named) ? named : older);
        EXPECT_TRUE(backup == oldBackup || backup == original) << "killed after " << delay.count() << " us";
        std::filesystem::remove(testsupport::PathOf(older));
        WriteFile(dir.Path("big target.bak"), oldBackup);
        WriteFile(dir.Path("big target"), original);
    }
    EXPECT_GE(killedMidway, 4) << "too few kills came before the end to show anything";
    EXPECT_GE(touched, 1) << "no kill came after the first write";
    WaitForLeftoversToAge();
    ASSERT_EQ(RunCli(dir, apply).status, 0);
    EXPECT_TRUE(ReadFile(dir.Path("big target")) == patched);
    EXPECT_TRUE(ReadFile(dir.Path("big target.bak")) == original);
    EXPECT_EQ(FileNames(dir), names);
}

// Killed at any moment, an apply leaves a journal of what it was about to change. A check only
// tells of it and writes nothing; the next apply (of a patch that changes nothing, here) puts
// the old bytes back and says so, so every kill ends in the old file or the new one, never
// between.
TEST_F(CliTest, AKilledApplyIsUndoneByTheNextRun)
{
    const Bytes original = testsupport::Pattern(8 << 20, 5);
    Patch patch;
    for (std::uint32_t at = 0; at < original.size(); at += 4 << 10)
        patch.record(at, testsupport::Pattern(1000, at + 1));
    patch.rle(static_cast<std::uint32_t>(original.size()), 60000, 'u');
    WriteFile(dir.Path("big target"), original);
    WriteFile(dir.Path("big patch"), patch.eof());
    WriteFile(dir.Path("no change"), Patch().eof());
    const std::vector<std::string> apply{"apply", "big target", "big patch"};
    const std::vector<std::string> check{"check", "big target", "big patch"};
    const std::vector<std::string> undo{"apply", "big target", "no change"};
    const auto whole = TimeOf([&] {
        WriteFile(dir.Path("big target"), original);
        ASSERT_EQ(RunCli(dir, apply).status, 0);
    });
    const Bytes patched = ReadFile(dir.Path("big target"));
    WriteFile(dir.Path("big target"), original);
    const auto names = FileNames(dir);

    KillMoments moments(whole, 13);
    int undone = 0;
    int killedMidway = 0;
    while (moments.More(killedMidway >= 4 && undone >= 1)) {
        const std::chrono::microseconds delay = moments.Next();
        const bool killed = RunCliAndKill(dir, apply, delay);
        killedMidway += killed;
        if (!killed)
            moments.RunEnded(delay);
        const Bytes left = ReadFile(dir.Path("big target"));
        const Outcome checked = RunCli(dir, check);
        EXPECT_TRUE(ReadFile(dir.Path("big target")) == left) << "killed after " << delay.count() << " us";
        const bool waiting = checked.err.find("left half-patched by an interrupted run") != std::string::npos;
        if (waiting) {
            EXPECT_EQ(checked.status, 1) << "killed after " << delay.count() << " us";
        }
        const Outcome next = RunCli(dir, undo);
        const Bytes after = ReadFile(dir.Path("big target"));
        const bool told = next.err.find("An interrupted patch was undone.\n") != std::string::npos;
        EXPECT_EQ(told, waiting) << "killed after " << delay.count() << " us";
        undone += told;
        EXPECT_TRUE(after == original || after == patched) << "killed after " << delay.count() << " us";
        if (told) {
            EXPECT_TRUE(after == original) << "killed after " << delay.count() << " us";
        }
        EXPECT_EQ(FileNames(dir), names) << "killed after " << delay.count() << " us";
        WriteFile(dir.Path("big target"), original);
    }
    EXPECT_GE(killedMidway, 4) << "too few kills came before the end to show anything";
    EXPECT_GE(undone, 1) << "no kill came while the target was being written";
}

// The result of a patch built beside the file takes the file's place whole or not at all, BPS and
// PPF alike: a kill at any moment leaves the old file or the new one, and the next run removes
// what the killed one left.
TEST_F(CliTest, AKilledApplyBesideTheFileLeavesTheOldFileOrTheNewOne)
{
    const Bytes original = testsupport::Pattern(24 << 20, 5);
    const Bytes rotated = original.substr(8 << 20) + original.substr(0, 8 << 20) + "end";
    testsupport::PpfPatch ppf = testsupport::PpfPatch::Three(false);
    Bytes overlaid = original;
    for (std::uint64_t at = 0; at < original.size(); at += 24 << 10) {
        const Bytes bytes = testsupport::Pattern(200, at);
        ppf.record(at, bytes);
        overlaid.replace(at, bytes.size(), bytes);
    }
    const struct {
        const char* name;
        Bytes patch;
        Bytes patched;
    } cases[] = {
        {"BPS",
         testsupport::BpsPatch(original, rotated)
             .sourceCopy(8 << 20, 16 << 20)
             .sourceCopy(-(24 << 20), 8 << 20)
             .targetRead("end")
             .bytes(),
         rotated},
        {"PPF", ppf.bytes(), overlaid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.Path("big target"), original);
        WriteFile(dir.Path("big patch"), c.patch);
        const std::vector<std::string> apply{"apply", "big target", "big patch"};
        const auto whole = TimeOf([&] {
            WriteFile(dir.Path("big target"), original);
            ASSERT_EQ(RunCli(dir, apply).status, 0);
        });
        ASSERT_TRUE(ReadFile(dir.Path("big target")) == c.patched);
        WriteFile(dir.Path("big target"), original);
        const auto names = FileNames(dir);

        KillMoments moments(whole, 12);
        int killedMidway = 0;
        int replaced = 0;
        while (moments.More(killedMidway >= 4 && replaced >= 1)) {
            const std::chrono::microseconds delay = moments.Next();
            const bool killed = RunCliAndKill(dir, apply, delay);
            killedMidway += killed;
            if (!killed)
                moments.RunEnded(delay);
            const Bytes found = ReadFile(dir.Path("big target"));
            EXPECT_TRUE(found == original || found == c.patched) << "killed after " << delay.count() << " us";
            replaced += found == c.patched;
            WriteFile(dir.Path("big target"), original);
        }
        EXPECT_GE(killedMidway, 4) << "too few kills came before the end to show anything";
        WaitForLeftoversToAge();
        ASSERT_EQ(RunCli(dir, apply).status, 0);
        EXPECT_TRUE(ReadFile(dir.Path("big target")) == c.patched);
        EXPECT_EQ(FileNames(dir), names) << "the next run removes the killed runs' temporary files";
    }
}

TEST_F(CliTest, OnATerminalTheProgressLineIsErasedBeforeTheOutcome)
{
#ifdef _WIN32
    GTEST_SKIP() << "wine gives console programs no pseudo console to read back";
#else
    const struct {
        std::vector<std::string> arguments;
        int status;
        Bytes ending;
    } cases[] = {
        {{"apply", "target", "patch"}, 0, "\r\x1b[KPatching done.\r\n"},
        {{"apply", "missing", "patch"}, 1, "\r\x1b[KTarget file not found\r\n"},
    };
    for (const auto& c : cases) {
        SetUp();
        const std::optional<Outcome> run = clirunner::RunCliOnTerminal(dir, c.arguments);
        if (!run)
            GTEST_SKIP() << "no pseudo-terminal on this machine";
        const Outcome& outcome = *run;
        const std::string name = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << name;
        EXPECT_EQ(outcome.out.find("\rChecking for error(s)...\x1b[K"), 0u) << name << outcome.out;
        EXPECT_TRUE(outcome.out.ends_with(c.ending)) << name << outcome.out;
    }
#endif
}

} // namespace

namespace {

// Ctrl+C at any moment of a make or an apply: the program ends as the signal ends it (or first
// gets through), and leaves the old patch or the file as it was, or the whole new one, and
// nothing beside them: not a temporary file, a journal or a working copy.
TEST_F(CliTest, CtrlCLeavesTheOldFileOrTheWholeNewOneAndNothingBeside)
{
#ifdef _WIN32
    GTEST_SKIP() << "no such signals on Windows";
#else
    const Bytes original = testsupport::Pattern(8 << 20, 7);
    Bytes current = original;
    for (std::size_t at = 0; at < current.size(); at += 5)
        current[at] = static_cast<char>(~current[at]);
    WriteFile(dir.Path("original"), original);
    WriteFile(dir.Path("current"), current);
    ASSERT_EQ(RunCli(dir, {"make", "current", "original", "big.ips"}).status, 0);
    ASSERT_EQ(RunCli(dir, {"make", "current", "original", "big.bps"}).status, 0);
    WriteFile(dir.Path("same.ips"), Patch().eof());
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string file; // what the run writes
        Bytes before;
    } cases[] = {
        {"make", {"make", "current", "original", "new.ips"}, "new.ips", "an older patch"},
        {"apply IPS", {"apply", "target", "big.ips"}, "target", original},
        {"apply BPS", {"apply", "target", "big.bps"}, "target", original},
        {"apply a series", {"apply", "target", "same.ips", "big.ips"}, "target", original},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.Path(c.file), c.before);
        const auto whole = TimeOf([&] {
            WriteFile(dir.Path(c.file), c.before);
            ASSERT_EQ(RunCli(dir, c.arguments).status, 0);
        });
        const Bytes after = ReadFile(dir.Path(c.file));
        WriteFile(dir.Path(c.file), c.before);
        const auto names = FileNames(dir);
        KillMoments moments(whole, 21);
        int endedMidway = 0;
        while (moments.More(endedMidway >= 4)) {
            const std::chrono::microseconds delay = moments.Next();
            const int ended = clirunner::RunCliAndSignal(dir, c.arguments, delay, SIGINT);
            EXPECT_TRUE(ended == SIGINT || ended == 0) << ended;
            endedMidway += ended == SIGINT;
            if (ended == 0)
                moments.RunEnded(delay);
            const Bytes left = ReadFile(dir.Path(c.file));
            EXPECT_TRUE(left == c.before || left == after) << "after " << delay.count() << " us";
            EXPECT_EQ(FileNames(dir), names) << "after " << delay.count() << " us";
            WriteFile(dir.Path(c.file), c.before);
        }
        EXPECT_GE(endedMidway, 4) << "too few signals came before the end to show anything";
    }
#endif
}

} // namespace
