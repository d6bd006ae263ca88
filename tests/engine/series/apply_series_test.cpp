/*
 * Runs lists of patches over one file through series::ApplySeries and checks the message, the
 * bytes left in the file and what lies beside it. The fixture writes a shared table of small
 * patches into a temporary folder before each test, and the cases pick from it by file name. A run
 * returns either nothing or a failure, which is turned into text, so an empty string stands for
 * success throughout. The panel and the done record belong to the fixture and are reused by the
 * runs within one test. Besides order and all-or-nothing behaviour, the tests cover copier
 * headers, backups, messages in two languages, leftovers of killed runs and permission bits.
 */
#include "engine/series/apply_series.h"
#include "engine/series/series_texts.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using series::HeaderChoice;
using testsupport::BpsPatch;
using testsupport::Bytes;
using testsupport::Patch;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::UpsPatch;
using testsupport::WriteFile;

// These three constants must stay above kPatches, whose initialiser reads them: objects at
// namespace scope in one file are built in the order they are defined.
const Bytes kHeader(512, 'H');
const Bytes kImage(1024, 'i');
// As long as kImage and different in the last 24 bytes alone, so a BPS patch can read 1000 bytes
// from the source and carry the other 24 itself.
const Bytes kChangedImage = Bytes(1000, 'i') + Bytes(24, 'c');

// The patches a case names, by file name: IPS ones, and BPS and UPS ones for the files the cases
// start from or lead to.
const std::vector<std::pair<std::string, Bytes>> kPatches = {
    {"bps_after_xy.bps", BpsPatch("AxyDEFGH", "AxyDEFGHbps").sourceRead(8).targetRead("bps").bytes()},
    {"ups_after_bps.ups", UpsPatch::Between("AxyDEFGHbps", "AxyDEFGHbps-UPS").bytes()},
    {"ups_for_other.ups", UpsPatch::Between("another file", "another result").bytes()},
    {"bps_for_image.bps", BpsPatch(kImage, kChangedImage).sourceRead(1000).targetRead(Bytes(24, 'c')).bytes()},
    {"bps_for_headered.bps",
     BpsPatch(kHeader + kImage, "h" + kImage).targetRead("h").sourceCopy(512, 1024).bytes()},
    {"xy_at_1.ips", Patch().record(1, "xy").eof()},
    {"grow_to_10.ips", Patch().record(8, "IJ").eof()},
    {"z_at_9.ips", Patch().record(9, "z").eof()},
    {"run_at_10.ips", Patch().rle(10, 3, '!').eof()},
    {"cut_to_4.ips", Patch().eof(4)},
    {"cut_to_512.ips", Patch().eof(512)},
    {"beyond_12.ips", Patch().record(12, "q").eof()},
    {"broken.ips", Patch().record(1, "xy").append("EO")},
    {"not_a_patch", "plain bytes"},
    {"first_512.ips", Patch().record(0, "h").record(512, "AB").eof()},
    {"at_0.ips", Patch().record(0, "AB").eof()},
};

// One run and its expected end. The name is also the target's file name, and that matters: its
// extension takes part in deciding whether 512 leading bytes count as a copier header, and its
// prefix decides what headerKept should be.
struct SeriesCase {
    std::string name;
    Bytes contents;
    std::vector<std::string> patches;
    // With AsItIs a patch made for the bare image can still apply behind a header, which then
    // stays. With Add the patches see 512 extra bytes in front that are removed at the end:
    // first_512.ips writes "AB" at 512, which lands at offset 0 of the stored image. A cut to 4
    // then falls inside those bytes and is refused, while a cut to exactly 512 leaves an empty
    // file.
    HeaderChoice header;
    Bytes result;        // what the file holds afterwards
    std::string message; // "" on success
};

// The result is empty on success and holds the failure otherwise, so it must be tested before it
// is dereferenced.
std::string Shown(const series::SeriesResult& result)
{
    return result ? series::MessageOf(*result, Language::English) : "";
}

class ApplySeriesTest : public ::testing::Test {
protected:
    // The patches go into the same folder as the targets, so they also appear in the folder
    // listings the tests compare.
    void SetUp() override
    {
        for (const auto& [name, bytes] : kPatches)
            WriteFile(dir.Path(name), bytes);
    }

    // Builds paths without looking at the disk, so a name absent from kPatches, such as
    // "missing.ips", gives a path to no file.
    std::vector<std::string> PathsOf(const std::vector<std::string>& names) const
    {
        std::vector<std::string> paths;
        for (const std::string& name : names)
            paths.push_back(dir.Path(name));
        return paths;
    }

    TempDir dir;
    testsupport::RecordingPanel panel;
    // Filled by ApplySeries and not reset by the tests between runs.
    series::SeriesDone done;
};

// Each patch meets the file as the ones before it left it; a failure anywhere, the last patch's
// included, leaves the file as it was and nothing beside it.
TEST_F(ApplySeriesTest, AppliesInOrderAllOrNothing)
{
    const Bytes& image = kImage;
    const Bytes& header = kHeader;
    // IPS offsets are judged against the length the earlier patches left. In grows_then_meets, 8
    // bytes become 10 with "IJ" at 8, "z" at 9 replaces the J, and the run at 10 appends "!!!". A
    // record may start exactly at the end but not past it: after a cut to 4, the record at 8 fails
    // with (8-4). With Strip, offsets count from behind the header, so "AB" at 0 and "IJ" at 8
    // change the image and leave the 512 bytes before it alone.
    const SeriesCase cases[] = {
        {"mixed", "ABCDEFGH", {"xy_at_1.ips", "bps_after_xy.bps", "ups_after_bps.ups"}, HeaderChoice::AsItIs,
         "AxyDEFGHbps-UPS", ""},
        {"mixed_third_fails", "ABCDEFGH", {"xy_at_1.ips", "bps_after_xy.bps", "ups_for_other.ups"},
         HeaderChoice::AsItIs, "ABCDEFGH",
         "Patch 3 of 3: This patch is for another file: it expects 12 bytes with CRC32 B753249C; this file has 11 "
         "bytes with CRC32 BE290A2C"},
        {"mixed_out_of_order", "ABCDEFGH", {"bps_after_xy.bps", "xy_at_1.ips"}, HeaderChoice::AsItIs, "ABCDEFGH",
         "Patch 1 of 2: This patch is for another file: it expects 8 bytes with CRC32 C12E68CB; this file has 8 "
         "bytes with CRC32 68DCB61C"},
        {"header_kept.sfc", header + image, {"bps_for_image.bps"}, HeaderChoice::AsItIs, header + kChangedImage, ""},
        {"header_kept_then_ips.smc", header + image, {"bps_for_image.bps", "at_0.ips"}, HeaderChoice::AsItIs,
         header + "AB" + kChangedImage.substr(2), ""},
        {"for_headered.sfc", header + image, {"bps_for_headered.bps"}, HeaderChoice::AsItIs, "h" + image, ""},
        {"header_by_name_only.bin", header + image, {"bps_for_image.bps"}, HeaderChoice::AsItIs, header + image,
         "This patch is for another file: it expects 1024 bytes with CRC32 D5E9CE21; this file has 1536 bytes "
         "with CRC32 F1DC559F"},
        {"one", "ABCDEFGH", {"xy_at_1.ips"}, HeaderChoice::AsItIs, "AxyDEFGH", ""},
        {"grows_then_meets", "ABCDEFGH", {"grow_to_10.ips", "z_at_9.ips", "run_at_10.ips"}, HeaderChoice::AsItIs,
         "ABCDEFGHIz!!!", ""},
        {"out_of_order", "ABCDEFGH", {"run_at_10.ips", "grow_to_10.ips"}, HeaderChoice::AsItIs, "ABCDEFGH",
         "Patch 1 of 2: IPS points beyond the end of target file (10-8)\nTo let the patch make the file longer, the gap filled with zeros, apply with --extend"},
        {"cut_then_grow", "ABCDEFGH", {"cut_to_4.ips", "xy_at_1.ips", "grow_to_10.ips"}, HeaderChoice::AsItIs,
         "ABCDEFGH", "Patch 3 of 3: IPS points beyond the end of target file (8-4)\nTo let the patch make the file longer, the gap filled with zeros, apply with --extend"},
        {"third_fails", "ABCDEFGH", {"xy_at_1.ips", "grow_to_10.ips", "beyond_12.ips"}, HeaderChoice::AsItIs,
         "ABCDEFGH", "Patch 3 of 3: IPS points beyond the end of target file (12-10)\nTo let the patch make the file longer, the gap filled with zeros, apply with --extend"},
        {"third_broken", "ABCDEFGH", {"xy_at_1.ips", "grow_to_10.ips", "broken.ips"}, HeaderChoice::AsItIs,
         "ABCDEFGH", "Patch 3 of 3: IPS file structture error"},
        {"second_no_patch", "ABCDEFGH", {"xy_at_1.ips", "not_a_patch"}, HeaderChoice::AsItIs, "ABCDEFGH",
         "Patch 2 of 2: IPS header error"},
        {"second_missing", "ABCDEFGH", {"xy_at_1.ips", "missing.ips"}, HeaderChoice::AsItIs, "ABCDEFGH",
         "Patch 2 of 2: IPS file not found"},
        {"one_missing", "ABCDEFGH", {"missing.ips"}, HeaderChoice::AsItIs, "ABCDEFGH", "IPS file not found"},
        {"strip.smc", header + image, {"at_0.ips", "grow_to_10.ips"}, HeaderChoice::Strip,
         header + "AB" + Bytes(6, 'i') + "IJ" + Bytes(1014, 'i'), ""},
        {"strip.SMC", header + image, {"at_0.ips", "grow_to_10.ips"}, HeaderChoice::Strip,
         header + "AB" + Bytes(6, 'i') + "IJ" + Bytes(1014, 'i'), ""},
        {"strip.sfc", header + image, {"cut_to_4.ips"}, HeaderChoice::Strip, header + "iiii", ""},
        {"headered.bin", header + image, {"at_0.ips"}, HeaderChoice::Strip, header + image,
         "This file has no 512-byte copier header"},
        {"strip_none.sfc", image, {"at_0.ips"}, HeaderChoice::Strip, image, "This file has no 512-byte copier header"},
        {"add.sfc", image, {"first_512.ips"}, HeaderChoice::Add, "AB" + Bytes(1022, 'i'), ""},
        {"add_present.sfc", header + image, {"first_512.ips"}, HeaderChoice::Add, header + image,
         "This file already has a 512-byte copier header"},
        {"add_cut.sfc", image, {"first_512.ips", "cut_to_4.ips"}, HeaderChoice::Add, image,
         "The patch cuts the file short inside the 512-byte header added for it; the file was not changed"},
        {"add_cut_to_header.sfc", image, {"cut_to_512.ips"}, HeaderChoice::Add, "", ""},
    };
    for (const SeriesCase& c : cases) {
        const std::string target = dir.Path(c.name);
        WriteFile(target, c.contents);
        // Listed after the target is written, so an equal list after the run means that no working
        // copy, journal or backup was added.
        const std::vector<std::string> before = testsupport::NamesIn(dir);
        // A failure carries the "Patch n of m" prefix when the series has several patches; with a
        // single patch the message stands alone, as one_missing and second_missing show.
        EXPECT_EQ(Shown(series::ApplySeries(testsupport::Files(), target, PathsOf(c.patches), {.header = c.header},
                                            done, panel, Language::English)), c.message)
            << c.name;
        // True for a successful run that patched the image behind a header already in the file. A
        // header put on by Add does not count, nor does one the patch itself covers, as in
        // for_headered. New cases named strip or header_kept must fit this rule; strip_none.sfc
        // does because it expects a message.
        const bool strippedOrKept =
            c.message.empty() && (c.name.starts_with("strip") || c.name.starts_with("header_kept"));
        // Since done is shared, the refused headered.bin right after the successful strip.sfc also
        // checks that a failing run does not leave the earlier true in place.
        EXPECT_EQ(done.headerKept, strippedOrKept) << c.name;
        EXPECT_EQ(ReadFile(target), c.result) << c.name;
        EXPECT_EQ(testsupport::NamesIn(dir), before) << c.name;
        EXPECT_EQ(panel.Text(), "") << c.name;
    }
}

TEST_F(ApplySeriesTest, BacksUpTheFileAsItWasBeforeAnyPatch)
{
    const std::string target = dir.Path("file.bin");
    const std::vector<std::string> patches = PathsOf({"xy_at_1.ips", "grow_to_10.ips"});
    WriteFile(target, "ABCDEFGH");
    EXPECT_EQ(Shown(series::ApplySeries(testsupport::Files(), target, patches, {.makeBackup = true}, done, panel,
                                        Language::English)),
              "");
    EXPECT_EQ(ReadFile(target), "AxyDEFGHIJ");
    // Between the two patches the contents were "AxyDEFGH"; the backup must hold the bytes from
    // before the first one.
    EXPECT_EQ(ReadFile(target + ".bak"), "ABCDEFGH");

    // A failed series makes no backup: the old one stays.
    WriteFile(target, "12345678");
    // The first patch applies and the second is broken, so the failure comes after work has
    // already been done.
    EXPECT_EQ(Shown(series::ApplySeries(testsupport::Files(), target, PathsOf({"xy_at_1.ips", "broken.ips"}),
                                        {.makeBackup = true}, done, panel,
                                        Language::English)), "Patch 2 of 2: IPS file structture error");
    EXPECT_EQ(ReadFile(target), "12345678");
    // The target was given other bytes beforehand, so a backup taken too early would read
    // "12345678" here.
    EXPECT_EQ(ReadFile(target + ".bak"), "ABCDEFGH");
}

TEST_F(ApplySeriesTest, TellsTheMissingFilesFirstAndInThai)
{
    // When the target is missing, the first patch decides the text: if it is missing too, both are
    // named; if a later one is missing, just the target is. Neither text has the "Patch n of m"
    // prefix.
    const struct {
        std::string target;
        std::vector<std::string> patches;
        Language language;
        std::string message;
    } cases[] = {
        {"missing", {"missing.ips", "xy_at_1.ips"}, Language::English, "Target file and IPS file not found"},
        {"missing", {"xy_at_1.ips", "missing.ips"}, Language::English, "Target file not found"},
        {"missing", {"missing.ips"}, Language::Thai, "ไม่พบทั้ง2แฟ้ม"},
        {"file.bin", {"xy_at_1.ips", "beyond_12.ips"}, Language::Thai,
         "ตัวแพตช์ที่ 2 จาก 2: ตัว IPS ชี้ไปเกินสิ้นสุดแฟ้ม (12-8)\nหากต้องการให้ตัวแพตช์ขยายแฟ้มให้ยาวขึ้นโดยเติมศูนย์ในช่วงที่ว่าง ให้แพตช์ด้วย --extend"},
        {"file.bin", {"at_0.ips"}, Language::Thai, ""},
    };
    // Written once for both file.bin cases. The first of them fails and leaves the 8 bytes alone,
    // so the second meets the same contents.
    WriteFile(dir.Path("file.bin"), "ABCDEFGH");
    for (const auto& c : cases) {
        const series::SeriesResult result =
            series::ApplySeries(testsupport::Files(), dir.Path(c.target), PathsOf(c.patches), {}, done, panel,
                                c.language);
        EXPECT_EQ(result ? series::MessageOf(*result, c.language) : "", c.message) << c.target;
    }
}

// A killed run leaves its working copy; the next run for the same file removes it, unless it is
// newer than that run, or is not named for that file.
TEST_F(ApplySeriesTest, RemovesTheWorkingCopiesKilledRunsLeft)
{
    const std::string target = dir.Path("file.bin");
    WriteFile(target, "ABCDEFGH");
    const std::string old = dir.Path(".torvex2-file.bin.abcd1234~");
    const std::string newer = dir.Path(".torvex2-file.bin.efgh5678~");
    const std::string otherFile = dir.Path(".torvex2-other.bin.abcd1234~");
    // Nine characters follow the last dot where the names to be removed have eight, so this is not
    // taken for a working copy.
    const std::string otherShape = dir.Path(".torvex2-file.bin.abcd12345~");
    // The journal of a working copy rather than of the target: the name of old is wrapped once
    // more in the prefix and ends in ".undo". It has to go along with old.
    const std::string journal = dir.Path(".torvex2-.torvex2-file.bin.abcd1234~.undo");
    for (const std::string& path : {old, newer, otherFile, otherShape, journal}) {
        WriteFile(path, "left");
        testsupport::DateFromNow(path, -std::chrono::hours(1));
    }
    // Dated an hour ahead after the loop had dated it back, so it is newer than the run that
    // follows.
    testsupport::DateFromNow(newer, std::chrono::hours(1));
    // The second patch fails because its record at 9 lies past the 8 bytes, so the removal is
    // shown to happen in a failing run too.
    EXPECT_EQ(Shown(series::ApplySeries(testsupport::Files(), target, PathsOf({"xy_at_1.ips", "z_at_9.ips"}), {},
                                        done, panel, Language::English)),
              "Patch 2 of 2: IPS points beyond the end of target file (9-8)\nTo let the patch make the file longer, the gap filled with zeros, apply with --extend");
    EXPECT_FALSE(testsupport::Exists(old) || testsupport::Exists(journal));
    EXPECT_TRUE(testsupport::Exists(newer) && testsupport::Exists(otherFile) && testsupport::Exists(otherShape));
}

#ifndef _WIN32
TEST_F(ApplySeriesTest, KeepsThePermissionBits)
{
    const std::string target = dir.Path("file.bin");
    WriteFile(target, "ABCDEFGH");
    // Neither the usual 0644 of a new file nor an owner-only 0600, so a result that did not take
    // over the target's mode would stand out.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    EXPECT_EQ(Shown(series::ApplySeries(testsupport::Files(), target, PathsOf({"xy_at_1.ips", "z_at_9.ips"}), {},
                                        done, panel, Language::English)),
              "Patch 2 of 2: IPS points beyond the end of target file (9-8)\nTo let the patch make the file longer, the gap filled with zeros, apply with --extend");
    // Starts from the 8 bytes the failed run left, so "IJ" at 8 just meets the end; the one mode
    // check below covers both runs.
    EXPECT_EQ(Shown(series::ApplySeries(testsupport::Files(), target, PathsOf({"xy_at_1.ips", "grow_to_10.ips"}), {},
                                        done, panel, Language::English)), "");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // The mask drops the file type from st_mode and keeps the set-id and sticky bits, so one of
    // those appearing would fail as well.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}
#endif

} // namespace
