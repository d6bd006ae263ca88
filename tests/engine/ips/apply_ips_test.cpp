#include "engine/ips/apply_ips.h"
#include "engine/io/file_routines.h"
#include "engine/ips/target_window.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <filesystem>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {

using testsupport::Bytes;
using testsupport::Patch;
using testsupport::Pattern;
using testsupport::ReadFile;
using testsupport::RecordingPanel;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::string kChecking = "Checking for error(s)...";
const std::string kProcessed(RecordingPanel::kProcessed);

struct Outcome {
    std::string message;
    std::vector<std::string> events;
};

Outcome Apply(const std::string& target, const std::string& patch, bool backup = false,
              const std::string& language = "English")
{
    RecordingPanel panel;
    const Language chosen = LanguageFromName(language);
    std::string message = testsupport::ShownMessage(ApplyIPS(testsupport::Files(), target, patch, backup, panel,
                                                             chosen), chosen);
    return {message, panel.events};
}

Outcome Check(const std::string& target, const std::string& patch, const std::string& language = "English")
{
    RecordingPanel panel;
    const Language chosen = LanguageFromName(language);
    std::string message = testsupport::ShownMessage(CheckIPS(testsupport::Files(), target, patch, panel, chosen),
                                                    chosen);
    return {message, panel.events};
}

// The three language names that matter: only "Thai" exactly picks Thai.
struct LanguageCase {
    std::string name;
    bool thai;
};
const LanguageCase kLanguages[] = {{"English", false}, {"Thai", true}, {"thai", false}};

// A record as a test writes it, applied one by one in memory to give the expected target.
struct Record {
    std::uint32_t offset;
    Bytes data; // a run-length record's run, all of its bytes the value
    bool runLength = false;
};

Record RunOf(std::uint32_t offset, std::uint32_t length, char value)
{
    return {offset, Bytes(length, value), true};
}

Patch PatchOf(const std::vector<Record>& records)
{
    Patch patch;
    for (const auto& record : records) {
        if (record.runLength) {
            patch.rle(record.offset, static_cast<std::uint32_t>(record.data.size()),
                      record.data.empty() ? '\0' : record.data[0]);
        } else {
            patch.record(record.offset, record.data);
        }
    }
    return patch.eof();
}

Bytes AppliedInMemory(Bytes target, const std::vector<Record>& records)
{
    for (const auto& record : records) {
        if (record.offset + record.data.size() > target.size())
            target.resize(record.offset + record.data.size());
        std::copy(record.data.begin(), record.data.end(), target.begin() + record.offset);
    }
    return target;
}

enum class Kind { File, Missing, Folder };

void Place(const std::string& path, Kind kind, const Bytes& contents)
{
    if (kind == Kind::File)
        WriteFile(path, contents);
    else if (kind == Kind::Folder)
        std::filesystem::create_directory(path);
}

TEST(ApplyIPS, RefusesWhatCannotBeAppliedAndLeavesTheTargetAsItWas)
{
    const std::string structure = "IPS file structure error";
    const std::string structture = "IPS file structture error";
    const std::string thaiStructure = "โครงสร้างตัว IPS เสีย";
    const std::string beyond = "IPS points beyond the end of target file";
    const std::string thaiBeyond = "ตัว IPS ชี้ไปเกินสิ้นสุดแฟ้ม";
    const std::string extendHint = "\nTo let the patch make the file longer, the gap filled with zeros, apply with --extend";
    const std::string thaiExtendHint = "\nหากต้องการให้ตัวแพตช์ขยายแฟ้มให้ยาวขึ้นโดยเติมศูนย์ในช่วงที่ว่าง ให้แพตช์ด้วย --extend";
    const std::string afterEnd = "\nThe IPS file has extra bytes after its end (EOF)";
    const std::string thaiAfterEnd = "\nตัว IPS มีข้อมูลเกินมาหลังส่วนท้าย (EOF)";
    const struct {
        const char* name;
        Kind target;
        Kind patch;
        Bytes patchBytes;
        std::string english;
        std::string thai;
    } cases[] = {
        {"both missing", Kind::Missing, Kind::Missing, "", "Target file and IPS file not found", "ไม่พบทั้ง2แฟ้ม"},
        {"both folders", Kind::Folder, Kind::Folder, "", "Target file and IPS file not found", "ไม่พบทั้ง2แฟ้ม"},
        {"target missing", Kind::Missing, Kind::File, Patch().eof(), "Target file not found", "ไม่พบแฟ้มที่จะถูกIPS"},
        {"target a folder", Kind::Folder, Kind::File, Patch().eof(),
         "Target file is not a regular file: it is a folder, a device or a pipe",
         "แฟ้มที่จะถูก IPS ไม่ใช่แฟ้มธรรมดา แต่เป็นโฟลเดอร์ อุปกรณ์ หรือไปป์"},
        {"patch missing", Kind::File, Kind::Missing, "", "IPS file not found", "ไม่พบตัว IPS"},
        {"patch a folder", Kind::File, Kind::Folder, "", "IPS file not found", "ไม่พบตัว IPS"},
        {"empty patch", Kind::File, Kind::File, "", structure, thaiStructure},
        {"4-byte patch", Kind::File, Kind::File, "PATC", structure, thaiStructure},
        {"other header", Kind::File, Kind::File, Patch::Raw("PATCX").eof(), "IPS header error", "ส่วนหัว IPS เสีย"},
        {"header only", Kind::File, Kind::File, Patch(), structture, thaiStructure},
        {"header and 2 bytes", Kind::File, Kind::File, Patch().append("EO"), structture, thaiStructure},
        {"no room for a size", Kind::File, Kind::File, Patch().number(0, 3).append("E"), structure, thaiStructure},
        {"data cut short", Kind::File, Kind::File, Patch().record(0, "ABCDEFGH").truncate(3), structture,
         thaiStructure},
        {"run length cut short", Kind::File, Kind::File, Patch().number(0, 3).number(0, 2).append("E"), structture,
         thaiStructure},
        {"run value missing", Kind::File, Kind::File, Patch().number(0, 3).number(0, 2).number(4, 2), structture,
         thaiStructure},
        {"footer 2 short", Kind::File, Kind::File, Patch().record(0, "AB").append("EO"), structture, thaiStructure},
        {"footer 1 short", Kind::File, Kind::File, Patch().record(0, "AB").append("E"), structture, thaiStructure},
        {"no footer", Kind::File, Kind::File, Patch().record(0, "AB"), structture, thaiStructure},
        {"other footer", Kind::File, Kind::File, Patch().record(0, "AB").append("EOX"), "IPS footer error",
         "ส่วนท้าย IPS เสีย"},
        {"one past the end", Kind::File, Kind::File, Patch().record(101, "A").eof(), beyond + " (101-100)" + extendHint,
         thaiBeyond + " (101-100)" + thaiExtendHint},
        {"past the grown end", Kind::File, Kind::File, Patch().record(100, "0123456789").record(111, "A").eof(),
         beyond + " (111-110)" + extendHint, thaiBeyond + " (111-110)" + thaiExtendHint},
        {"past a grown run", Kind::File, Kind::File, Patch().rle(100, 5, 'x').record(106, "A").eof(),
         beyond + " (106-105)" + extendHint, thaiBeyond + " (106-105)" + thaiExtendHint},
        {"empty run grows nothing", Kind::File, Kind::File, Patch().rle(100, 0, 'x').record(101, "A").eof(),
         beyond + " (101-100)" + extendHint, thaiBeyond + " (101-100)" + thaiExtendHint},
        {"a byte after the footer", Kind::File, Kind::File, Patch().record(0, "A").eof().append("X"),
         beyond + " (4542278-100)" + afterEnd, thaiBeyond + " (4542278-100)" + thaiAfterEnd},
        {"2 bytes after the footer", Kind::File, Kind::File, Patch().record(0, "A").eof().append("XY"),
         beyond + " (4542278-100)" + afterEnd, thaiBeyond + " (4542278-100)" + thaiAfterEnd},
        {"a byte after a length", Kind::File, Kind::File, Patch().record(0, "A").eof(50).append("X"),
         beyond + " (4542278-100)" + afterEnd, thaiBeyond + " (4542278-100)" + thaiAfterEnd},
        {"bytes after the footer of an empty patch", Kind::File, Kind::File, Patch().eof().append("XYZW"),
         beyond + " (4542278-100)" + afterEnd, thaiBeyond + " (4542278-100)" + thaiAfterEnd},
    };
    const Bytes original = Pattern(100);
    for (const auto& c : cases) {
        for (const auto& language : kLanguages) {
            TempDir dir;
            const std::string target = dir.Path("game.bin");
            const std::string patch = dir.Path("fix.ips");
            Place(target, c.target, original);
            Place(patch, c.patch, c.patchBytes);

            const Outcome checked = Check(target, patch, language.name);
            const Outcome outcome = Apply(target, patch, true, language.name);

            const std::string where = std::string(c.name) + ", " + language.name;
            EXPECT_EQ(outcome.message, language.thai ? c.thai : c.english) << where;
            EXPECT_EQ(outcome.events, (std::vector<std::string>{kChecking, kProcessed, ""})) << where;
            EXPECT_EQ(checked.message, outcome.message) << where;
            EXPECT_EQ(checked.events, outcome.events) << where;
            if (c.target == Kind::File) {
                EXPECT_EQ(ReadFile(target), original) << where;
            }
            EXPECT_FALSE(testsupport::Exists(target + ".bak")) << where;
        }
    }
}

// The patch is shared with other readers; the target is shared with no one while it is
// written, and with readers while it is checked. A refused target is refused before the patch's
// header is looked at.
TEST(ApplyIPS, OnlyTheFileWrittenIsHeldAlone)
{
    TempDir dir;
    const std::string target = dir.Path("game.bin");
    const std::string patch = dir.Path("fix.ips");
    const Bytes original = Pattern(100);
    const std::string targetHeld = "Target file opening error\nAnother program is using the file; close it and try again";
    const std::string patchHeld = "IPS file opening error\nAnother program is using the file; close it and try again";
    const struct {
        const char* name;
        bool heldIsTarget;
        fileio::Access held;
        std::string apply;
        std::string check;
    } cases[] = {
        {"target read by another", true, fileio::Access::Read, targetHeld, "IPS header error"},
        {"target written by another", true, fileio::Access::ReadWrite, targetHeld, targetHeld},
        {"patch read by another", false, fileio::Access::Read, "IPS header error", "IPS header error"},
        {"patch written by another", false, fileio::Access::ReadWrite, patchHeld, patchHeld},
    };
    for (const auto& c : cases) {
        WriteFile(target, original);
        WriteFile(patch, "not a patch at all");
        const auto holder = fileio::File::Open(testsupport::Files(), c.heldIsTarget ? target : patch, c.held);
        ASSERT_TRUE(holder.IsOpen()) << c.name;
        EXPECT_EQ(Apply(target, patch).message, c.apply) << c.name;
        EXPECT_EQ(Check(target, patch).message, c.check) << c.name;
    }
    // The patch, opened first, is read by the call itself when it is the target too.
    WriteFile(patch, Patch().eof());
    EXPECT_EQ(Apply(patch, patch).message, targetHeld);
    EXPECT_EQ(Check(patch, patch).message, "");
    EXPECT_EQ(ReadFile(target), original);
}

// The check reads the target only, yet tells of a target the apply could not open for writing
// (for root every target is writable, and both go ahead).
TEST(ApplyIPS, CheckAgreesWithApplyOnAReadOnlyTarget)
{
#ifdef _WIN32
    GTEST_SKIP() << "wine lets its user write a file of the read-only attribute, which Windows refuses";
#endif
    TempDir dir;
    const std::string target = dir.Path("game.bin");
    WriteFile(target, "ABCD");
    WriteFile(dir.Path("fix.ips"), Patch().record(1, "x").eof());
    std::filesystem::permissions(testsupport::PathOf(target), std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::group_read |
                                                                  std::filesystem::perms::others_read);
    const std::string checked = Check(target, dir.Path("fix.ips")).message;
    EXPECT_EQ(Apply(target, dir.Path("fix.ips")).message, checked);
    EXPECT_TRUE(checked.empty() || checked == "Target file opening error") << checked;
    std::filesystem::permissions(testsupport::PathOf(target), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST(ApplyIPS, WritesRecordsInFileOrder)
{
    const Bytes hundred = Pattern(100);
    const Bytes thousand = Pattern(1000);
    const struct {
        const char* name;
        Bytes target;
        Bytes patch;
        Bytes expected;
    } cases[] = {
        {"no records", hundred, Patch().eof(), hundred},
        {"inside", thousand, Patch().record(200, "0123456789").eof(),
         thousand.substr(0, 200) + "0123456789" + thousand.substr(210)},
        {"at the end", hundred, Patch().record(100, "AB").eof(), hundred + "AB"},
        {"at the grown end", hundred, Patch().record(100, "0123456789").record(110, "X").eof(),
         hundred + "0123456789X"},
        {"into an empty target", "", Patch().record(0, "ABC").eof(), "ABC"},
        {"run", hundred, Patch().rle(16, 4, '\xFF').eof(),
         hundred.substr(0, 16) + "\xFF\xFF\xFF\xFF" + hundred.substr(20)},
        {"empty run", hundred, Patch().rle(100, 0, 'x').eof(), hundred},
        {"run grows", hundred, Patch().rle(98, 4, 'z').eof(), hundred.substr(0, 98) + "zzzz"},
        {"later record wins", hundred, Patch().record(10, "AAAA").record(8, "BBB").rle(12, 1, 'C').eof(),
         hundred.substr(0, 8) + "BBBACA" + hundred.substr(14)},
        {"largest record", "", Patch().record(0, Pattern(65535, 3)).eof(), Pattern(65535, 3)},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string target = dir.Path("game.bin");
        const std::string patch = dir.Path("fix.ips");
        WriteFile(target, c.target);
        WriteFile(patch, c.patch);

        EXPECT_EQ(Check(target, patch).message, "") << c.name;
        EXPECT_EQ(ReadFile(target), c.target) << c.name << ": checking writes nothing";
        const Outcome outcome = Apply(target, patch);

        EXPECT_EQ(outcome.message, "") << c.name;
        EXPECT_EQ(ReadFile(target), c.expected) << c.name;
        EXPECT_EQ(ReadFile(patch), c.patch) << c.name;
        EXPECT_FALSE(testsupport::Exists(target + ".bak")) << c.name;
    }
}

TEST(ApplyIPS, CutsTheTargetToTheLengthAfterAnEofRightBeforeTheLast3Bytes)
{
    const Bytes hundred = Pattern(100);
    Bytes startingWithA = hundred;
    startingWithA[0] = 'A';
    const struct {
        const char* name;
        Bytes patch;
        Bytes expected;
    } cases[] = {
        {"shorter, no records", Patch().eof(60), hundred.substr(0, 60)},
        {"to nothing", Patch().record(10, "AB").eof(0), ""},
        {"a record inside, then shorter", Patch().record(10, "AB").eof(50),
         hundred.substr(0, 10) + "AB" + hundred.substr(12, 38)},
        {"records past the length are cut off", Patch().record(100, "0123456789").record(40, "x").eof(105),
         hundred.substr(0, 40) + "x" + hundred.substr(41) + "01234"},
        {"the length the target has", Patch().record(0, "A").eof(100), startingWithA},
        {"a longer length grows nothing", Patch().record(0, "A").eof(200), startingWithA},
        {"three bytes after the footer read as a length", Patch().record(0, "A").eof().append("XYZ"),
         startingWithA},
        {"EOF and 3 bytes in a record's data are data", Patch().record(0, Bytes("EOF\0\0\x01", 6)).eof(),
         Bytes("EOF\0\0\x01", 6) + hundred.substr(6)},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string target = dir.Path("game.bin");
        const std::string patch = dir.Path("fix.ips");
        WriteFile(target, hundred);
        WriteFile(patch, c.patch);

        EXPECT_EQ(Check(target, patch).message, "") << c.name;
        EXPECT_EQ(Apply(target, patch, true).message, "") << c.name;
        EXPECT_EQ(ReadFile(target), c.expected) << c.name;
        EXPECT_EQ(ReadFile(target + ".bak"), hundred) << c.name;
    }
}

TEST(ApplyIPS, ARecordWhoseOffsetSpellsTheFooterIsAnOrdinaryRecord)
{
    TempDir dir;
    const std::string target = dir.Path("game.bin");
    const std::string patch = dir.Path("fix.ips");
    const std::uint32_t eofOffset = 4542278; // the bytes "EOF"
    const Bytes original = Pattern(eofOffset);
    WriteFile(target, original);
    WriteFile(patch, Patch().record(eofOffset, "AB").eof());

    EXPECT_EQ(Apply(target, patch).message, "");
    EXPECT_EQ(ReadFile(target), original + "AB");
}

TEST(ApplyIPS, ShowsTheReadingPositionBeforeEachRecord)
{
    TempDir dir;
    const std::string target = dir.Path("game.bin");
    const std::string patch = dir.Path("fix.ips");
    WriteFile(target, Pattern(100));
    const Patch bytes = Patch().record(3, "ABC").rle(0, 2, 'x').eof(); // records at 5 and 13
    WriteFile(patch, bytes);

    const Outcome outcome = Apply(target, patch);

    // Before the records, the undo journal keeps the old bytes they cover, 0 to 6, and says so.
    const std::string length = std::to_string(bytes.bytes().size());
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.events, (std::vector<std::string>{kChecking, kProcessed, "6/6", kProcessed, "5/" + length,
                                                        kProcessed, "13/" + length, kProcessed, ""}));
}

TEST(ApplyIPS, BackupHoldsTheTargetFromBefore)
{
    const Bytes original = Pattern(100);
    const struct {
        const char* name;
        Bytes patch;
        Bytes expected;
    } cases[] = {
        {"no records", Patch().eof(), original},
        {"growing", Patch().record(0, "AB").record(100, "CD").eof(), "AB" + original.substr(2) + "CD"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string target = dir.Path("game.bin");
        const std::string patch = dir.Path("fix.ips");
        WriteFile(target, original);
        WriteFile(target + ".bak", "an older backup, to be replaced");
        std::filesystem::permissions(target, std::filesystem::perms(0640));
        WriteFile(patch, c.patch);

        EXPECT_EQ(Apply(target, patch, true).message, "") << c.name;

        EXPECT_EQ(ReadFile(target), c.expected) << c.name;
        EXPECT_EQ(ReadFile(target + ".bak"), original) << c.name;
#ifndef _WIN32 // no permission bits there
        EXPECT_EQ(std::filesystem::status(target + ".bak").permissions(), std::filesystem::perms(0640)) << c.name;
#endif
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()), {}), 3) << c.name;
    }
}

// A backup is made by whoever applies the patch, often root: it keeps the target's owner and
// group and its permission bits, but never the setuid and setgid bits, so that an old program
// with a known hole does not stay runnable under them as the backup.
TEST(ApplyIPS, BackupKeepsOwnersAndPermissionBitsButNeverSetuidOrSetgid)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits or owners to keep";
#else
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the target to another owner";
    const struct {
        const char* name;
        ::mode_t mode;
        ::uid_t owner;
        ::gid_t group;
        ::mode_t expected;
    } cases[] = {
        {"plain bits", 0751, 0, 0, 0751},
        {"setuid and setgid, same owner and group", 06755, 0, 0, 0755},
        {"setuid of another user", 04755, 65534, 0, 0755},
        {"setgid of another group", 02755, 0, 65534, 0755},
        {"sticky, another owner", 01644, 65534, 65534, 01644},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string target = dir.Path("game.bin");
        WriteFile(target, "ABCD");
        WriteFile(dir.Path("fix.ips"), Patch().record(1, "x").eof());
        ASSERT_EQ(::chown(target.c_str(), c.owner, c.group), 0) << c.name;
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0) << c.name;

        EXPECT_EQ(Apply(target, dir.Path("fix.ips"), true).message, "") << c.name;

        struct stat status {};
        ASSERT_EQ(::stat((target + ".bak").c_str(), &status), 0) << c.name;
        EXPECT_EQ(status.st_mode & 07777, c.expected) << c.name;
        EXPECT_EQ(status.st_uid, c.owner) << c.name;
        EXPECT_EQ(status.st_gid, c.group) << c.name;
        EXPECT_EQ(ReadFile(target + ".bak"), "ABCD") << c.name;
    }
#endif
}

#ifndef _WIN32
// The access list as getfacl tells it, without the line that names the file.
std::string AccessListOf(const std::string& path)
{
    const std::string command = "getfacl -n -p -- '" + path + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    char line[512];
    while (pipe && std::fgets(line, sizeof line, pipe.get()))
        if (!std::string_view(line).starts_with("# file:"))
            text += line;
    return text;
}
#endif

// An access list that keeps a user out of the target keeps them out of its backup too: the
// backup carries the list (whose mask stands in the group bits) and the extended attributes.
TEST(ApplyIPS, BackupCarriesTheAccessListAndExtendedAttributes)
{
#ifdef _WIN32
    GTEST_SKIP() << "no POSIX access lists on Windows";
#else
    TempDir dir;
    const std::string target = dir.Path("game.bin");
    WriteFile(target, "ABCD");
    WriteFile(dir.Path("fix.ips"), Patch().record(1, "x").eof());
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    if (std::system(("setfacl -m u:65534:---,g::r-- '" + target + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no setfacl, or no access lists on this file system";
    const bool userAttribute = ::setxattr(target.c_str(), "user.origin", "cartridge", 9, 0) == 0;
    const std::string list = AccessListOf(target);
    ASSERT_NE(list.find("user:65534:---"), std::string::npos) << list;

    EXPECT_EQ(Apply(target, dir.Path("fix.ips"), true).message, "");

    EXPECT_EQ(AccessListOf(target + ".bak"), list);
    if (userAttribute) {
        char value[16] = {};
        EXPECT_EQ(::getxattr((target + ".bak").c_str(), "user.origin", value, sizeof value), 9);
        EXPECT_EQ(std::string(value), "cartridge");
    }
#endif
}

// A folder's default access list goes onto every new file in it, but the backup of a file that
// had no list is no copy of it with one: a later chmod g+r would let in whom the list names.
TEST(ApplyIPS, BackupOfAFileWithoutAnAccessListHasNoneInAFolderThatGivesOne)
{
#ifdef _WIN32
    GTEST_SKIP() << "no POSIX access lists on Windows";
#else
    TempDir dir;
    if (std::system(("setfacl -d -m u:65534:r '" + dir.Root().string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no setfacl, or no access lists on this file system";
    const std::string target = dir.Path("game.bin");
    WriteFile(target, "ABCD");
    WriteFile(dir.Path("fix.ips"), Patch().record(1, "x").eof());
    ASSERT_EQ(std::system(("setfacl -b '" + target + "'").c_str()), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::string list = AccessListOf(target);
    ASSERT_EQ(list.find("user:65534"), std::string::npos) << list;

    EXPECT_EQ(Apply(target, dir.Path("fix.ips"), true).message, "");

    EXPECT_EQ(AccessListOf(target + ".bak"), list);
#endif
}

TEST(ApplyIPS, BackupThatCannotBeMadeStopsBeforeWriting)
{
    for (const auto& language : kLanguages) {
        const std::string expected = language.thai ? "ไม่สามารถสร้างแฟ้มสำรอง" : "Backup file creating error";
        const Bytes original = Pattern(100);
        const Bytes patchBytes = Patch().record(0, "AB").record(100, "CD").eof();
        {
            // A folder stands where the backup goes.
            TempDir dir;
            const std::string target = dir.Path("game.bin");
            WriteFile(target, original);
            WriteFile(dir.Path("fix.ips"), patchBytes);
            std::filesystem::create_directory(target + ".bak");

            const Outcome outcome = Apply(target, dir.Path("fix.ips"), true, language.name);

            EXPECT_EQ(outcome.message, expected) << language.name;
            EXPECT_EQ(outcome.events, (std::vector<std::string>{kChecking, kProcessed, ""}));
            EXPECT_EQ(ReadFile(target), original);
            EXPECT_TRUE(std::filesystem::is_directory(target + ".bak"));
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()), {}), 3);
        }
        for (const auto kind : testsupport::SpecialNodes()) {
            // Nothing but a regular file or a link is replaced by a backup.
            if (kind == testsupport::Node::LinkToDevice)
                continue;
            TempDir dir;
            const std::string target = dir.Path("game.bin");
            WriteFile(target, original);
            WriteFile(dir.Path("fix.ips"), patchBytes);
            ASSERT_TRUE(testsupport::MakeNode(dir, "game.bin.bak", kind)) << testsupport::NameOf(kind);

            EXPECT_EQ(Apply(target, dir.Path("fix.ips"), true, language.name).message, expected)
                << testsupport::NameOf(kind);
            EXPECT_EQ(ReadFile(target), original) << testsupport::NameOf(kind);
            EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target + ".bak")))
                << testsupport::NameOf(kind);
            EXPECT_EQ(testsupport::NamesIn(dir).size(), testsupport::NamesOfNode(kind).size() + 2)
                << testsupport::NameOf(kind);
        }
        {
            // The backup's name is the patch's own: the patch must survive.
            TempDir dir;
            const std::string target = dir.Path("game.bin");
            WriteFile(target, original);
            WriteFile(target + ".bak", patchBytes);

            EXPECT_EQ(Apply(target, target + ".bak", true, language.name).message, expected);
            EXPECT_EQ(ReadFile(target), original);
            EXPECT_EQ(ReadFile(target + ".bak"), patchBytes);
        }
    }
}

// The backup's name is the program's own: a link there is replaced, whatever it leads to, and
// nothing is written through it: not into another user's file, not into a device, not into the
// target itself.
TEST(ApplyIPS, ABackupReplacesALinkAtItsNameAndWritesNothingThroughIt)
{
#ifdef _WIN32
    GTEST_SKIP() << "wine cannot make links";
#else
    const Bytes original = Pattern(100);
    const Bytes patchBytes = Patch().record(0, "AB").eof();
    const struct {
        const char* name;
        const char* leadsTo; // "" for the null device copy MakeNode makes
    } cases[] = {
        {"a link to someone's file", "someone's.bin"},
        {"a link to the target", "game.bin"},
        {"a link to nothing", "missing.bin"},
        {"a link to a device node", ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string target = dir.Path("game.bin");
        WriteFile(target, original);
        WriteFile(dir.Path("fix.ips"), patchBytes);
        WriteFile(dir.Path("someone's.bin"), "someone's");
        if (*c.leadsTo)
            std::filesystem::create_symlink(c.leadsTo, target + ".bak");
        else
            ASSERT_TRUE(testsupport::MakeNode(dir, "game.bin.bak", testsupport::Node::LinkToDevice));

        EXPECT_EQ(Apply(target, dir.Path("fix.ips"), true).message, "") << c.name;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target + ".bak"))) << c.name;
        EXPECT_EQ(ReadFile(target + ".bak"), original) << c.name;
        EXPECT_EQ(ReadFile(target), "AB" + original.substr(2)) << c.name;
        EXPECT_EQ(ReadFile(dir.Path("someone's.bin")), "someone's") << c.name;
        EXPECT_FALSE(testsupport::Exists(dir.Path("missing.bin"))) << c.name;
    }
#endif
}

#ifndef _WIN32 // a child process with a file size limit is POSIX's own
// Runs ApplyIPS in a child process that may not write at or past limit bytes into any file.
std::string ApplyUnderFileSizeLimit(rlim_t limit, const std::string& target, const std::string& patch,
                                    const std::string& language)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit fileSize{};
        ::getrlimit(RLIMIT_FSIZE, &fileSize);
        fileSize.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        RecordingPanel panel;
        const Language chosen = LanguageFromName(language);
        const std::string message = testsupport::ShownMessage(ApplyIPS(testsupport::Files(), target, patch, false,
                                                                       panel, chosen), chosen);
        const bool written = ::write(pipeEnds[1], message.data(), message.size())
            == static_cast<ssize_t>(message.size());
        ::_exit(written && panel.Text().empty() ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string message;
    char part[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], part, sizeof part)) > 0;)
        message.append(part, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? message : "child failed: " + message;
}

TEST(ApplyIPS, AFailedWriteIsReported)
{
    const rlim_t limit = 2 * ips::TargetWindow::kSize;
    for (const auto& language : kLanguages) {
        const std::string expected = language.thai ? "ไม่สามารถเขียนแฟ้มที่จะถูก IPS" : "Target file writing error";
        {
            // The room for growth cannot be had: the target stays as it was, length included.
            TempDir dir;
            const Bytes original = Pattern(limit - 10);
            WriteFile(dir.Path("game.bin"), original);
            WriteFile(dir.Path("fix.ips"), Patch().record(0, "AB").rle(limit - 10, 100, 'x').eof());

            EXPECT_EQ(ApplyUnderFileSizeLimit(limit, dir.Path("game.bin"), dir.Path("fix.ips"), language.name),
                      expected);
            EXPECT_EQ(ReadFile(dir.Path("game.bin")), original);
        }
        {
            // The file does not grow, but writing back the window beyond the limit fails.
            TempDir dir;
            WriteFile(dir.Path("game.bin"), Pattern(limit + ips::TargetWindow::kSize));
            WriteFile(dir.Path("fix.ips"), Patch().record(0, "AB").record(limit + 10, "CD").eof());

            EXPECT_EQ(ApplyUnderFileSizeLimit(limit, dir.Path("game.bin"), dir.Path("fix.ips"), language.name),
                      expected);
        }
    }
}
#endif

// Room is reserved for the growth only: reserving the whole length would fill every hole of a
// sparse target, and fail on a disk that has room for the growth alone.
TEST(ApplyIPS, GrowingASparseTargetLeavesItsHolesAlone)
{
#ifdef _WIN32
    GTEST_SKIP() << "a file on Windows has holes only when it is marked sparse";
#else
    TempDir dir;
    const std::string target = dir.Path("sparse.bin");
    const std::int64_t length = std::int64_t{12} << 20;
    WriteFile(target, "");
    std::filesystem::resize_file(target, static_cast<std::uintmax_t>(length));
    WriteFile(dir.Path("fix.ips"), Patch().rle(static_cast<std::uint32_t>(length), 4096, 'g').eof());

    EXPECT_EQ(Apply(target, dir.Path("fix.ips")).message, "");

    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_size, length + 4096);
    EXPECT_LT(std::int64_t{status.st_blocks} * 512, std::int64_t{1} << 20) << "the holes were filled";
#endif
}

// The backup of a sparse target is as sparse: a copy writes the stretches that hold data only.
TEST(ApplyIPS, TheBackupOfASparseTargetKeepsItsHoles)
{
#ifdef _WIN32
    GTEST_SKIP() << "a file on Windows has holes only when it is marked sparse";
#else
    TempDir dir;
    const std::string target = dir.Path("sparse.bin");
    const std::int64_t length = std::int64_t{64} << 20;
    const Bytes head = Pattern(4096, 1);
    const Bytes tail = Pattern(4096, 2);
    WriteFile(target, head);
    std::filesystem::resize_file(target, static_cast<std::uintmax_t>(length - 4096));
    {
        std::FILE* file = std::fopen(target.c_str(), "ab");
        ASSERT_TRUE(file);
        std::fwrite(tail.data(), 1, tail.size(), file);
        std::fclose(file);
    }
    WriteFile(dir.Path("fix.ips"), Patch().record(1, "x").eof());

    EXPECT_EQ(Apply(target, dir.Path("fix.ips"), true).message, "");

    struct stat status {};
    ASSERT_EQ(::stat((target + ".bak").c_str(), &status), 0);
    EXPECT_EQ(status.st_size, length);
    EXPECT_LT(std::int64_t{status.st_blocks} * 512, std::int64_t{1} << 20) << "the holes were written";
    const Bytes backup = ReadFile(target + ".bak");
    EXPECT_TRUE(backup.substr(0, 4096) == head && backup.substr(backup.size() - 4096) == tail);
    EXPECT_EQ(backup.find_first_not_of('\0', 4096), static_cast<std::size_t>(length - 4096));
#endif
}

TEST(ApplyIPS, TargetsOf2GiBAndMoreKeepTheirLength)
{
    TempDir dir;
    const std::string target = dir.Path("huge.bin");
    const std::int64_t length = (std::int64_t{5} << 29) + 123; // 2.5 GiB, sparse
    WriteFile(target, "");
    std::filesystem::resize_file(target, static_cast<std::uintmax_t>(length));
    WriteFile(dir.Path("fix.ips"), Patch().record(16, "AB").rle(ips::kOffsetLimit - 1, 2, 'z').eof());

    EXPECT_EQ(Apply(target, dir.Path("fix.ips")).message, "");

    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(target)), length);
    auto file = fileio::File::Open(testsupport::Files(), target, fileio::Access::Read);
    char bytes[4] = {};
    ASSERT_EQ(file.ReadAt(bytes, 4, 15), 4);
    EXPECT_EQ(Bytes(bytes, 4), Bytes("\0AB\0", 4));
    ASSERT_EQ(file.ReadAt(bytes, 3, ips::kOffsetLimit - 2), 3);
    EXPECT_EQ(Bytes(bytes, 3), Bytes("\0zz", 3));
}

// Records placed around the window's bounds, in and out of order, come out as if written one
// by one.
TEST(ApplyIPS, RecordsAcrossTheTargetWindowComeOutAsWrittenOneByOne)
{
    const auto window = static_cast<std::uint32_t>(ips::TargetWindow::kSize);
    const struct {
        const char* name;
        std::size_t targetSize;
        std::vector<Record> records;
    } cases[] = {
        {"straddling the window's end", 3 * window,
         {{0, "A"}, {window - 2, "BCDE"}, {window + 2, "F"}, {2 * window - 1, Pattern(65535, 1)}}},
        {"backwards across windows", 3 * window,
         {{2 * window + 5, "A"}, RunOf(window + 7, 60000, 'r'), {window - 1, "BC"}, {3, "D"}, {2 * window, "E"}}},
        {"overlapping out of order", window,
         {{500, Pattern(4000, 2)}, {100, Pattern(1000, 3)}, RunOf(450, 100, 'q'), {499, "xy"}, {0, "z"}}},
        {"growing past the window", window - 10,
         {{window - 10, Pattern(65535, 4)}, RunOf(window + 65525, 65535, 'g'), {5, "back"},
          {window + 65525, "over the run"}, RunOf(window + 131060, 0, 'n')}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const Bytes original = Pattern(c.targetSize, 9);
        WriteFile(dir.Path("game.bin"), original);
        WriteFile(dir.Path("fix.ips"), PatchOf(c.records));

        EXPECT_EQ(Apply(dir.Path("game.bin"), dir.Path("fix.ips")).message, "") << c.name;
        EXPECT_EQ(ReadFile(dir.Path("game.bin")), AppliedInMemory(original, c.records)) << c.name;
    }
}

TEST(ApplyIPS, RandomPatchesComeOutAsWrittenOneByOne)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        const auto pick = [&](std::uint64_t below) { return below == 0 ? 0 : random() % below; };
        const Bytes original = testsupport::RandomBytes(pick(3 * ips::TargetWindow::kSize), random);
        std::vector<Record> records;
        std::uint64_t length = original.size();
        std::uint64_t previousEnd = 0;
        for (int i = 0; i < 300; ++i) {
            std::uint64_t offset = 0;
            switch (pick(4)) {
            case 0: offset = length; break;                                   // appending
            case 1: offset = pick(length + 1); break;                         // anywhere
            default: offset = std::min(length, previousEnd + pick(5000)); break; // nearly in order
            }
            const std::uint32_t size = pick(3) == 0 ? 1 + pick(65535) : 1 + pick(300);
            if (pick(5) == 0)
                records.push_back(RunOf(static_cast<std::uint32_t>(offset), size - 1, static_cast<char>(random())));
            else
                records.push_back({static_cast<std::uint32_t>(offset), testsupport::RandomBytes(size, random)});
            previousEnd = offset + records.back().data.size();
            length = std::max(length, previousEnd);
        }
        TempDir dir;
        WriteFile(dir.Path("game.bin"), original);
        WriteFile(dir.Path("fix.ips"), PatchOf(records));

        EXPECT_EQ(Apply(dir.Path("game.bin"), dir.Path("fix.ips")).message, "") << "seed " << seed;
        EXPECT_TRUE(ReadFile(dir.Path("game.bin")) == AppliedInMemory(original, records)) << "seed " << seed;
    }
}

} // namespace
