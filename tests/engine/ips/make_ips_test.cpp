#include "engine/ips/make_ips.h"

#include "engine/ips/apply_ips.h"
#include "tests/support/both_readers.h"
#include "engine/io/file_routines.h"
#include "tests/support/make_folder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::Exists;
using testsupport::Patch;
using testsupport::Pattern;
using testsupport::ReadFile;
using testsupport::RecordingPanel;
using testsupport::TempDir;
using testsupport::WriteFile;

constexpr std::size_t kOffsetLimit = 0x1000000;

// MakeIPS in the language languageName chooses, and the message a front end shows for it.
std::string MadeMessage(const std::string& current, const std::string& original, const std::string& patch,
                        ProgressPanel& panel, const std::string& languageName, const MakeOptions& options)
{
    const Language language = LanguageFromName(languageName);
    return testsupport::ShownMessage(MakeIPS(testsupport::Files(), current, original, patch, panel, language, options),
                                     language);
}

class MakeIPSTest : public ::testing::Test, protected testsupport::MakeFolder {
protected:
    MakeIPSTest() : MakeFolder("out.ips") {}

    // Makes the patch and returns the result message. A patch made must give the current file
    // from the original under both readings.
    std::string Make(const std::string& language = "English")
    {
        std::string result = MadeMessage(current, original, patch, panel, language, options);
        if (result.empty()) {
            EXPECT_EQ(testsupport::ReadingFault(ReadFile(patch), ReadFile(original), ReadFile(current)), "");
        }
        return result;
    }
    // Writes both source files, then makes the patch.
    std::string Make(const Bytes& currentBytes, const Bytes& originalBytes)
    {
        WriteSources(currentBytes, originalBytes);
        return Make();
    }

    MakeOptions options;

#ifndef _WIN32
    // In a child process: makes the patch with writes failing past sizeLimit bytes of a file, as
    // on a full disk, prints the result message and exits with 0 when the older patch is left as
    // it was and nothing beside it.
    [[noreturn]] void MakeUnderFileSizeLimit(rlim_t sizeLimit)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{sizeLimit, sizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::fputs(Make().c_str(), stderr);
        std::exit(ReadFile(patch) == "an older patch" && testsupport::NamesIn(folder).size() == 3 ? 0 : 1);
    }
#endif
};

// The rules of make hold for both layouts of the records: these tests run once with each.
class MakeIPSRuleTest : public MakeIPSTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { options.compact = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Layouts, MakeIPSRuleTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Compact" : "Default"; });

Bytes WithBytesInverted(Bytes bytes, const std::vector<std::size_t>& offsets)
{
    for (const auto at : offsets)
        bytes[at] = static_cast<char>(~bytes[at]);
    return bytes;
}

// The patch plain make gives, worked out byte by byte: a data record for each stretch of bytes that
// differ from the original or lie beyond it, cut every 65,535 bytes; for files that do not reach
// the offset that spells "EOF".
Bytes PlainPatch(const Bytes& current, const Bytes& original)
{
    Patch patch;
    for (std::size_t at = 0; at < current.size();) {
        const auto changed = [&](std::size_t i) { return i >= original.size() || current[i] != original[i]; };
        if (!changed(at)) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < current.size() && end - at < 65'535 && changed(end))
            ++end;
        patch.record(static_cast<std::uint32_t>(at), current.substr(at, end - at));
        at = end;
    }
    if (current.size() < original.size())
        return patch.eof(static_cast<std::uint32_t>(current.size()));
    return patch.eof();
}

TEST_F(MakeIPSTest, RecordsEveryChangedByteAndEveryByteBeyondTheOriginal)
{
    const Bytes chunks = Pattern(600'000, 1);
    const Bytes across = WithBytesInverted(chunks, {499'999, 500'000});
    const Bytes zeros(100'000, '\0');
    const struct {
        const char* name;
        Bytes current;
        Bytes original;
        Bytes expected;
    } cases[] = {
        {"identical files", chunks, chunks, Patch().eof()},
        {"a changed byte and an appended one", "ABXD", "ABC", Patch().record(2, "XD").eof()},
        {"a current file shorter by a byte", "ABC", "ABCD", Patch().eof(3)},
        {"a current file shorter by a lot", "ABx", "ABC" + chunks, Patch().record(2, "x").eof(3)},
        {"an empty original, zeros included", zeros, "",
         Patch().record(0, zeros.substr(0, 65'535)).record(65'535, zeros.substr(65'535)).eof()},
        {"a run across the chunk border stays one record", across, chunks,
         Patch().record(499'999, across.substr(499'999, 2)).eof()},
        {"an empty current file", "", "anything", Patch().eof(0)},
        {"changes one byte apart", "aXcYe", "abcde", Patch().record(1, "X").record(3, "Y").eof()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Make(c.current, c.original), "") << c.name;
        EXPECT_EQ(ReadFile(patch), c.expected) << c.name;
    }
}

// Equal and changed stretches are passed over many bytes a step: each record must still start at
// the first changed byte and end before the first unchanged one, wherever they fall in a step.
TEST_F(MakeIPSTest, RecordsStartAndEndAtTheChangedBytesWhereverTheyFall)
{
    const Bytes originalBytes = Pattern(80'000, 2);
    Bytes currentBytes = originalBytes;
    std::size_t at = 0;
    for (std::size_t length = 1; length <= 140; ++length) {
        at += 150 + length % 67;
        for (std::size_t k = at; k < at + length; ++k)
            currentBytes[k] = static_cast<char>(~currentBytes[k]);
        if (length % 3 == 0)
            currentBytes[at + length / 2] = originalBytes[at + length / 2];
        at += length;
    }
    ASSERT_EQ(Make(currentBytes, originalBytes), "");
    EXPECT_TRUE(ReadFile(patch) == PlainPatch(currentBytes, originalBytes));
}

TEST_F(MakeIPSTest, CompactRecordsBridgeShortGapsAndWriteRepeatsAsRuns)
{
    options.compact = true;
    const Bytes chunks = Pattern(600'000, 1);
    const Bytes across = WithBytesInverted(chunks, {499'999, 500'000});
    const Bytes zeros(100'000, '\0');
    constexpr std::size_t kEof = 0x454F46;
    const Bytes nearEof = Pattern(kEof + 10, 2);
    const Bytes atEof = WithBytesInverted(nearEof, {kEof});
    const struct {
        const char* name;
        Bytes current;
        Bytes original;
        Bytes expected;
    } cases[] = {
        {"identical files", chunks, chunks, Patch().eof()},
        {"a changed byte and an appended one", "ABXD", "ABC", Patch().record(2, "XD").eof()},
        {"a shorter current file", "ABC", "ABCD", Patch().eof(3)},
        {"an empty original of zeros", zeros, "", Patch().rle(0, 65'535, '\0').rle(65'535, 34'465, '\0').eof()},
        {"a run across the chunk border stays one record", across, chunks,
         Patch().record(499'999, across.substr(499'999, 2)).eof()},
        {"changes one byte apart share a record", "aXcYe", "abcde", Patch().record(1, "XcY").eof()},
        {"changes six bytes apart do not", "aXcdefgYi", "abcdefghi", Patch().record(1, "X").record(7, "Y").eof()},
        {"a change at the offset that spells EOF", atEof, nearEof,
         Patch().record(kEof - 1, atEof.substr(kEof - 1, 2)).eof()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Make(c.current, c.original), "") << c.name;
        EXPECT_EQ(ReadFile(patch), c.expected) << c.name;
    }
}

TEST_P(MakeIPSRuleTest, ShowsTheOffsetOverTheSizeBeforeEveryReadOfTheCurrentFile)
{
    const std::string processed(RecordingPanel::kProcessed);
    const struct {
        std::size_t size;
        const char* language;
        std::vector<std::string> expected;
    } cases[] = {
        {1'200'000, "English",
         {"Preparing...", processed, "0/1200000", processed, "500000/1200000", processed, "1000000/1200000",
          processed, "1200000/1200000", processed, ""}},
        {0, "Thai", {"เตรียม...", processed, "0/0", processed, ""}},
    };
    for (const auto& c : cases) {
        WriteFile(current, Pattern(c.size));
        WriteFile(original, Pattern(c.size));
        panel.events.clear();
        EXPECT_EQ(Make(c.language), "") << c.size;
        EXPECT_EQ(panel.events, c.expected) << c.size;
    }
}

TEST_P(MakeIPSRuleTest, StopsWithoutTouchingThePatchWhenASourceFileIsMissing)
{
    const std::string folderPath = folder.Path("a folder");
    std::filesystem::create_directory(folderPath);
    const std::string missing = folder.Path("missing.bin");
    const struct {
        std::string current;
        std::string original;
        const char* english;
        const char* thai;
    } cases[] = {
        {missing, missing, "New file and old file don't exist", "ทั้งสองแฟ้มไม่มีอยู่จริง"},
        {missing, original, "New file doesn't exists", "ไม่เจอแฟ้มอันที่แก้แล้ว"},
        {current, missing, "Old file doesn't exists", "ไม่พบแฟ้มต้นฉบับ"},
        {folderPath, original, "New file doesn't exists", "ไม่เจอแฟ้มอันที่แก้แล้ว"},
        {folderPath, folderPath, "New file and old file don't exist", "ทั้งสองแฟ้มไม่มีอยู่จริง"},
    };
    WriteFile(current, "new");
    WriteFile(original, "old");
    WriteFile(patch, "an older patch");
    for (const auto& c : cases) {
        for (const auto& [language, expected] : {std::pair{"English", c.english}, std::pair{"Thai", c.thai},
                                                 std::pair{"thai", c.english}}) {
            panel.events.clear();
            EXPECT_EQ(MadeMessage(c.current, c.original, patch, panel, language, options), expected) << c.english << " " << language;
            EXPECT_EQ(panel.events, std::vector<std::string>{""}) << c.english;
            EXPECT_EQ(ReadFile(patch), "an older patch") << c.english;
        }
    }
}

// A make that fails leaves an older patch byte for byte, or no patch where there was none, and
// nothing else in the folder; the sources stay unlocked.
TEST_P(MakeIPSRuleTest, AFailedMakeLeavesThePatchPathAsItWas)
{
    const struct {
        const char* name;
        const char* held; // "current" or "original", held by a writer
        const char* english;
        const char* thai;
    } cases[] = {
        {"the current file held", "current", "New file open error\nAnother program is using the file; close it and try again",
         "เปิดแฟ้มที่แก้แล้วไม่ได้\nมีโปรแกรมอื่นใช้แฟ้มนี้อยู่ ปิดโปรแกรมนั้นแล้วลองใหม่"},
        {"the original file held", "original", "Old file open error\nAnother program is using the file; close it and try again",
         "เปิดแฟ้มต้นฉบับไม่ได้\nมีโปรแกรมอื่นใช้แฟ้มนี้อยู่ ปิดโปรแกรมนั้นแล้วลองใหม่"},
    };
    for (const auto& c : cases) {
        for (const bool olderPatch : {true, false}) {
            for (const auto& [language, expected] : {std::pair{"English", c.english}, std::pair{"Thai", c.thai}}) {
                WriteFile(current, "new");
                WriteFile(original, "old");
                std::filesystem::remove(patch);
                if (olderPatch)
                    WriteFile(patch, "an older patch");
                const std::string where = std::string(c.name) + (olderPatch ? ", older patch, " : ", no patch, ") + language;
                const std::string held = std::string(c.held) == "current" ? current : original;
                const auto holder = fileio::File::Open(testsupport::Files(), held, fileio::Access::ReadWrite);
                EXPECT_EQ(MadeMessage(current, original, patch, panel, language, options), expected) << where;
                EXPECT_EQ(Exists(patch), olderPatch) << where;
                if (olderPatch) {
                    EXPECT_EQ(ReadFile(patch), "an older patch") << where;
                }
                EXPECT_EQ(testsupport::NamesIn(folder).size(), olderPatch ? 3u : 2u) << where;
                EXPECT_EQ(panel.Text(), "") << where;
            }
        }
    }
    EXPECT_TRUE(fileio::File::Open(testsupport::Files(), current, fileio::Access::Read).IsOpen()) << "left open";
}

// Sources are only read, so they are shared: with each other and with any other reader.
TEST_P(MakeIPSRuleTest, SourcesAreSharedWithOtherReaders)
{
    WriteFile(current, "same");
    WriteFile(original, "same");
    EXPECT_EQ(MadeMessage(current, current, patch, panel, "English", options), "") << "one file as both sources";
    EXPECT_EQ(ReadFile(patch), Bytes(Patch().eof()));
    const auto reader = fileio::File::Open(testsupport::Files(), original, fileio::Access::Read);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(MadeMessage(current, original, patch, panel, "English", options), "") << "a source another reads";
    EXPECT_EQ(ReadFile(patch), Bytes(Patch().eof()));
}

TEST_P(MakeIPSRuleTest, ReportsAPatchThatCannotBeCreated)
{
    WriteFile(current, "new");
    WriteFile(original, "old");
    patch = folder.Path("missing/out.ips");
    EXPECT_EQ(Make(), "IPS file creating error\nFile name may not valid.");
    EXPECT_EQ(panel.events, (std::vector<std::string>{"Preparing...", std::string(RecordingPanel::kProcessed), ""}));
    EXPECT_EQ(Make("Thai"), "ไม่สร้างสร้างตัว IPS ได้\nชื่อของตัวIPSอาจไม่ถูกต้อง");
    EXPECT_FALSE(Exists(patch));
    EXPECT_TRUE(fileio::File::Open(testsupport::Files(), current, fileio::Access::Read).IsOpen()) << "left open";
}

// A failed make used to remove whatever stood at the patch path, and a pipe there hung it.
TEST_P(MakeIPSRuleTest, RefusesAPatchPathThatIsNotARegularFile)
{
    for (const auto kind : testsupport::Nodes()) {
        TempDir scratch;
        WriteFile(scratch.Path("current.bin"), "new");
        WriteFile(scratch.Path("original.bin"), "old");
        ASSERT_TRUE(testsupport::MakeNode(scratch, "out.ips", kind)) << testsupport::NameOf(kind);
        auto expected = testsupport::NamesOfNode(kind);
        expected.insert(expected.end(), {"current.bin", "original.bin"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(MadeMessage(scratch.Path("current.bin"), scratch.Path("original.bin"), scratch.Path("out.ips"), panel,
                          "English", options),
                  "IPS file creating error\nFile name may not valid.")
            << testsupport::NameOf(kind);
        EXPECT_EQ(testsupport::NamesIn(scratch), expected) << testsupport::NameOf(kind);
        EXPECT_FALSE(std::filesystem::is_regular_file(scratch.Path("out.ips"))) << testsupport::NameOf(kind);
    }
}

// The new patch takes the older one's owner and group where the process may give them (root
// may), and its permission bits, the setuid, setgid and sticky bits only with those owners.
TEST_P(MakeIPSRuleTest, AReplacedPatchKeepsItsPermissionBits)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits to keep";
#else
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the older patch to another owner";
    const struct {
        const char* name;
        ::mode_t mode;
        ::uid_t owner;
        ::mode_t expected;
    } cases[] = {
        {"plain bits", 0640, 0, 0640},
        {"setuid and setgid, same owner", 06755, 0, 06755},
        {"setuid, another owner", 04755, 65534, 04755},
        {"sticky, another owner", 01666, 65534, 01666},
    };
    WriteFile(current, "new");
    WriteFile(original, "old");
    for (const auto& c : cases) {
        WriteFile(patch, "an older patch");
        ASSERT_EQ(::chown(patch.c_str(), c.owner, 0), 0) << c.name;
        ASSERT_EQ(::chmod(patch.c_str(), c.mode), 0) << c.name;
        EXPECT_EQ(Make(), "") << c.name;
        struct stat status {};
        ASSERT_EQ(::stat(patch.c_str(), &status), 0) << c.name;
        EXPECT_EQ(status.st_mode & 07777, c.expected) << c.name;
        EXPECT_EQ(status.st_uid, c.owner) << c.name;
        EXPECT_EQ(ReadFile(patch), Patch().record(0, "new").eof().bytes()) << c.name;
    }
#endif
}

TEST_P(MakeIPSRuleTest, RefusesAPatchPathThatReachesASourceFile)
{
    const Bytes currentBytes = Pattern(1000, 1);
    const Bytes originalBytes = Pattern(1000, 2);
    WriteFile(current, currentBytes);
    WriteFile(original, originalBytes);
    std::filesystem::create_directory(folder.Path("sub"));
#ifndef _WIN32 // wine cannot make links
    std::filesystem::create_symlink(current, folder.Path("link to current"));
#endif
    std::filesystem::create_hard_link(original, folder.Path("hard link to original"));
    const struct {
        const char* name;
        std::string patch;
    } cases[] = {
        {"the current file", current},
        {"the original file", original},
        {"another spelling", folder.Path("sub/../original.bin")},
#ifndef _WIN32
        {"a symbolic link", folder.Path("link to current")},
#endif
        {"a hard link", folder.Path("hard link to original")},
    };
    for (const auto& c : cases) {
        WriteSources(currentBytes, originalBytes);
        for (const auto& [language, expected] :
             {std::pair{"English", "IPS file must not be the new file or the old file"},
              std::pair{"Thai", "ตัว IPS ต้องไม่ใช่แฟ้มอันที่แก้แล้วหรือแฟ้มต้นฉบับ"}}) {
            panel.events.clear();
            EXPECT_EQ(MadeMessage(current, original, c.patch, panel, language, options), expected) << c.name;
            EXPECT_EQ(panel.events, std::vector<std::string>{""}) << c.name;
        }
        EXPECT_EQ(ReadFile(current), currentBytes) << c.name;
        EXPECT_EQ(ReadFile(original), originalBytes) << c.name;
    }
}

TEST_P(MakeIPSRuleTest, RefusesChangedBytesNoRecordCanReach)
{
    const Bytes base = Pattern(kOffsetLimit + 600'000, 5);
    const Bytes upToLimit = base.substr(0, kOffsetLimit);
    const struct {
        const char* name;
        Bytes current;
        Bytes original;
        Bytes expected; // empty when refused, which leaves the patch of the case before
    } cases[] = {
        {"a change at the last offset a record can start at", WithBytesInverted(base, {kOffsetLimit - 1}), base,
         Patch().record(kOffsetLimit - 1, WithBytesInverted(base, {kOffsetLimit - 1}).substr(kOffsetLimit - 1, 1))
             .eof()},
        {"long files without a change", base, base, Patch().eof()},
        {"a change at the first offset no record can start at", WithBytesInverted(base, {kOffsetLimit}), base, ""},
        {"a change late in the chunk past the limit", WithBytesInverted(base, {kOffsetLimit + 599'999}), base, ""},
        {"a run reaching over the limit", WithBytesInverted(base, {kOffsetLimit - 1, kOffsetLimit}), base, ""},
        {"one byte appended at the limit", upToLimit + "x", upToLimit, ""},
    };
    for (const auto& c : cases) {
        const std::string result = Make(c.current, c.original);
        if (c.expected.empty()) {
            EXPECT_EQ(result, "Changed bytes beyond 16 MiB cannot be stored in an IPS patch\n"
                              "A patch name ending in .bps makes a BPS patch, which has no such limit")
                << c.name;
            EXPECT_EQ(ReadFile(patch), Patch().eof().bytes()) << c.name << ": the older patch is gone";
        } else {
            EXPECT_EQ(result, "") << c.name;
            EXPECT_EQ(ReadFile(patch), c.expected) << c.name;
        }
    }
    WriteFile(current, upToLimit + "x");
    EXPECT_EQ(Make("Thai"), "ไม่สามารถเก็บส่วนที่แก้ไขเกิน 16 MiB ลงในตัว IPS ได้\n"
                            "ตั้งชื่อตัวแพตช์ให้ลงท้ายด้วย .bps เพื่อสร้างตัวแพตช์ BPS ซึ่งไม่มีขีดจำกัดนี้");
    EXPECT_EQ(panel.Text(), "");
}

TEST_F(MakeIPSTest, StartsNoRecordAtTheOffsetThatSpellsEof)
{
    constexpr std::size_t kEof = 0x454F46;
    constexpr std::size_t kFull = 0xFFFF;
    const Bytes base = Pattern(kEof + 2 * kFull, 4);
    const auto changed = [&](std::size_t from, std::size_t count) {
        Bytes bytes = base;
        for (std::size_t at = from; at < from + count; ++at)
            bytes[at] = static_cast<char>(~bytes[at]);
        return bytes;
    };
    const auto record = [](const Bytes& bytes, std::size_t from, std::size_t count) {
        return std::pair{static_cast<std::uint32_t>(from), bytes.substr(from, count)};
    };
    const auto patchOf = [](const std::vector<std::pair<std::uint32_t, Bytes>>& records) {
        Patch patch;
        for (const auto& [offset, data] : records)
            patch.record(offset, data);
        return patch.eof().bytes();
    };
    const Bytes at277 = changed(kEof - 1, 1);
    const Bytes at278 = changed(kEof, 1);
    const Bytes at279 = changed(kEof + 1, 1);
    const Bytes fullBefore = changed(kEof - kFull, kFull);
    const Bytes splitOn = changed(kEof - kFull, 2 * kFull + 5);
    const Bytes across = changed(kEof - 3, 7);
    Bytes apart = changed(kEof - 4, 2);
    apart[kEof] = static_cast<char>(~apart[kEof]);
    const struct {
        const char* name;
        Bytes current;
        Bytes expected;
    } cases[] = {
        {"a change at 4542277", at277, patchOf({record(at277, kEof - 1, 1)})},
        {"a change at 4542278 takes the unchanged byte before it", at278, patchOf({record(at278, kEof - 1, 2)})},
        {"a change at 4542279", at279, patchOf({record(at279, kEof + 1, 1)})},
        {"a full run ending at 4542277 stays whole", fullBefore, patchOf({record(fullBefore, kEof - kFull, kFull)})},
        {"a split landing on 4542278 moves a byte on", splitOn,
         patchOf({record(splitOn, kEof - kFull, kFull - 1), record(splitOn, kEof - 1, kFull),
                  record(splitOn, kEof - 1 + kFull, 6)})},
        {"a run across 4542278", across, patchOf({record(across, kEof - 3, 7)})},
        {"a run ending 2 bytes before, another at 4542278", apart,
         patchOf({record(apart, kEof - 4, 2), record(apart, kEof - 1, 2)})},
    };
    for (const auto& c : cases) {
        options.compact = false;
        EXPECT_EQ(Make(c.current, base), "") << c.name;
        EXPECT_TRUE(ReadFile(patch) == c.expected) << c.name;
        // The compact layout chooses its own records; both readings still have to agree.
        options.compact = true;
        EXPECT_EQ(Make(c.current, base), "") << c.name << ", compact";
    }
}

TEST_P(MakeIPSRuleTest, RefusesAShorterCurrentFileWhoseLengthCannotBeStored)
{
    const Bytes original = Pattern(kOffsetLimit + 10, 6);
    const struct {
        std::size_t length;
        bool refused;
    } cases[] = {{kOffsetLimit - 1, false}, {kOffsetLimit, true}, {kOffsetLimit + 9, true}};
    for (const auto& c : cases) {
        WriteFile(patch, "an older patch");
        panel.events.clear();
        const std::string result = Make(original.substr(0, c.length), original);
        if (!c.refused) {
            EXPECT_EQ(result, "") << c.length;
            EXPECT_EQ(ReadFile(patch), Patch().eof(static_cast<std::uint32_t>(c.length)).bytes());
            continue;
        }
        EXPECT_EQ(result, "The new file is shorter than the old file; its length cannot be stored in an IPS patch")
            << c.length;
        EXPECT_EQ(panel.events, (std::vector<std::string>{"Preparing...", std::string(RecordingPanel::kProcessed), ""}))
            << c.length;
        EXPECT_EQ(ReadFile(patch), "an older patch") << c.length;
    }
    EXPECT_EQ(Make("Thai"), "แฟ้มที่แก้แล้วสั้นกว่าแฟ้มต้นฉบับ และเก็บความยาวในตัว IPS ไม่ได้");
}

#ifndef _WIN32 // no file on Windows opens unshared and then fails to be read
// /proc/self/mem opens and locks like a file, but reading it from offset 0 fails with EIO.
constexpr const char* kUnreadable = "/proc/self/mem";

TEST_P(MakeIPSRuleTest, ReportsACurrentFileThatCannotBeRead)
{
    WriteFile(original, Pattern(1000));
    WriteFile(patch, "an older patch");
    EXPECT_EQ(MadeMessage(kUnreadable, original, patch, panel, "English", options),
              "New file read error\nThe disk could not read or write the data (I/O error)");
    EXPECT_EQ(ReadFile(patch), "an older patch");
    EXPECT_EQ(testsupport::NamesIn(folder).size(), 2u);
    EXPECT_EQ(MadeMessage(kUnreadable, original, patch, panel, "Thai", options),
              "อ่านแฟ้มที่แก้แล้วไม่ได้\nดิสก์อ่านหรือเขียนข้อมูลไม่ได้ (I/O error)");
    EXPECT_EQ(panel.Text(), "");
}

TEST_P(MakeIPSRuleTest, CountsAnOriginalThatCannotBeReadAsAllChanged)
{
    const Bytes currentBytes = Pattern(70'000, 9);
    WriteFile(current, currentBytes);
    EXPECT_EQ(MadeMessage(current, kUnreadable, patch, panel, "English", options), "");
    EXPECT_EQ(ReadFile(patch),
              Patch().record(0, currentBytes.substr(0, 65'535)).record(65'535, currentBytes.substr(65'535)).eof().bytes());
}
#endif

TEST_P(MakeIPSRuleTest, ReportsAPatchThatCannotBeWritten)
{
#ifdef _WIN32
    GTEST_SKIP() << "no file size limit on Windows: the fault sweep fails the writes there";
#else
    const struct {
        const char* name;
        std::size_t changed;   // bytes of an empty original's current file, all recorded
        rlim_t sizeLimit;
    } cases[] = {
        {"failing only when the last bytes go out", 10'000, 4'096},
        {"failing during the comparison", 2'000'000, 600'000},
    };
    for (const auto& c : cases) {
        WriteFile(current, Pattern(c.changed));
        WriteFile(original, "");
        WriteFile(patch, "an older patch");
        EXPECT_EXIT(MakeUnderFileSizeLimit(c.sizeLimit), ::testing::ExitedWithCode(0), "^IPS file writing error$")
            << c.name;
    }
#endif
}

TEST_P(MakeIPSRuleTest, PatchesTurnTheOriginalIntoTheCurrentFile)
{
    const std::string target = folder.Path("target.bin");
    for (unsigned seed = 0; seed < 24; ++seed) {
        std::mt19937 random(seed);
        const auto below = [&](std::size_t bound) { return static_cast<std::size_t>(random() % bound); };
        const Bytes originalBytes = testsupport::RandomBytes(below(1'200'000), random);
        Bytes currentBytes = originalBytes;
        currentBytes.resize(below(1'200'000));
        for (std::size_t at = originalBytes.size(); at < currentBytes.size(); ++at)
            currentBytes[at] = static_cast<char>(random());
        for (int edit = below(40); edit > 0 && !currentBytes.empty(); --edit) {
            const std::size_t at = below(currentBytes.size());
            const std::size_t length = std::min(below(edit % 4 == 0 ? 100'000 : 20), currentBytes.size() - at);
            for (std::size_t k = at; k < at + length; ++k) {
                if (random() % 3 != 0)
                    currentBytes[k] = static_cast<char>(random());
            }
        }
        ASSERT_EQ(Make(currentBytes, originalBytes), "") << "seed " << seed;
        WriteFile(target, originalBytes);
        ASSERT_EQ(testsupport::ShownMessage(ApplyIPS(testsupport::Files(), target, patch, false, panel,
                                                     Language::English)), "") << "seed " << seed;
        EXPECT_TRUE(ReadFile(target) == currentBytes) << "seed " << seed;
        if (!options.compact) {
            EXPECT_TRUE(ReadFile(patch) == PlainPatch(currentBytes, originalBytes)) << "seed " << seed;
        }
    }
}

} // namespace
