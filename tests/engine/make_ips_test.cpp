#include "make_ips.h"

#include "apply_ips.h"
#include "file_routines.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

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

// A scratch folder with the three paths of one make.
class MakeIPSTest : public ::testing::Test {
protected:
    std::string Make(const std::string& language = "English")
    {
        return MakeIPS(current, original, patch, panel, language);
    }
    // Writes both source files, makes the patch and returns the result message.
    std::string Make(const Bytes& currentBytes, const Bytes& originalBytes)
    {
        WriteFile(current, currentBytes);
        WriteFile(original, originalBytes);
        return Make();
    }

    TempDir folder;
    std::string current = folder.Path("current.bin");
    std::string original = folder.Path("original.bin");
    std::string patch = folder.Path("out.ips");
    RecordingPanel panel;

    // In a child process: makes the patch with writes failing past sizeLimit bytes of a file, as
    // on a full disk, prints the result message and exits with 0 when no patch file is left.
    [[noreturn]] void MakeUnderFileSizeLimit(rlim_t sizeLimit)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{sizeLimit, sizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::fputs(Make().c_str(), stderr);
        std::exit(Exists(patch) ? 1 : 0);
    }
};

Bytes WithBytesInverted(Bytes bytes, const std::vector<std::size_t>& offsets)
{
    for (const auto at : offsets)
        bytes[at] = static_cast<char>(~bytes[at]);
    return bytes;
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
        {"a shorter current file", "ABC", "ABCD", Patch().eof()},
        {"an empty original, zeros included", zeros, "",
         Patch().record(0, zeros.substr(0, 65'535)).record(65'535, zeros.substr(65'535)).eof()},
        {"a run across the chunk border stays one record", across, chunks,
         Patch().record(499'999, across.substr(499'999, 2)).eof()},
        {"an empty current file", "", "anything", Patch().eof()},
        {"changes one byte apart", "aXcYe", "abcde", Patch().record(1, "X").record(3, "Y").eof()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Make(c.current, c.original), "") << c.name;
        EXPECT_EQ(ReadFile(patch), c.expected) << c.name;
    }
}

TEST_F(MakeIPSTest, ShowsTheOffsetOverTheSizeBeforeEveryReadOfTheCurrentFile)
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

TEST_F(MakeIPSTest, StopsWithoutTouchingThePatchWhenASourceFileIsMissing)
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
            EXPECT_EQ(MakeIPS(c.current, c.original, patch, panel, language), expected) << c.english << " " << language;
            EXPECT_EQ(panel.events, std::vector<std::string>{""}) << c.english;
            EXPECT_EQ(ReadFile(patch), "an older patch") << c.english;
        }
    }
}

TEST_F(MakeIPSTest, LeavesTheEmptyPatchWhenASourceFileCannotBeOpened)
{
    WriteFile(current, "new");
    WriteFile(original, "old");
    {
        const auto held = fileio::File::Open(current, fileio::Access::Read);
        EXPECT_EQ(Make(), "New file open error");
        EXPECT_EQ(ReadFile(patch), Patch().eof().bytes());
        EXPECT_EQ(Make("Thai"), "เปิดแฟ้มที่แก้แล้วไม่ได้");
    }
    {
        const auto held = fileio::File::Open(original, fileio::Access::Read);
        EXPECT_EQ(Make(), "Old file open error");
        EXPECT_EQ(ReadFile(patch), Patch().eof().bytes());
        EXPECT_EQ(Make("Thai"), "เปิดแฟ้มต้นฉบับไม่ได้");
    }
    EXPECT_EQ(panel.Text(), "");
}

// The first opening holds the file without sharing, so the second one fails.
TEST_F(MakeIPSTest, OneFileAsBothSourcesFailsToOpenTheOriginal)
{
    WriteFile(current, "same");
    EXPECT_EQ(MakeIPS(current, current, patch, panel, "English"), "Old file open error");
    EXPECT_EQ(ReadFile(patch), Patch().eof().bytes());
    EXPECT_TRUE(fileio::File::Open(current, fileio::Access::Read).IsOpen()) << "left open";
    EXPECT_TRUE(fileio::File::Open(patch, fileio::Access::Read).IsOpen()) << "left open";
}

TEST_F(MakeIPSTest, ReportsAPatchThatCannotBeCreatedBeforeOpeningTheSources)
{
    WriteFile(current, "new");
    WriteFile(original, "old");
    patch = folder.Path("missing/out.ips");
    EXPECT_EQ(Make(), "IPS file creating error\nFile name may not valid.");
    EXPECT_EQ(panel.events, (std::vector<std::string>{"Preparing...", std::string(RecordingPanel::kProcessed), ""}));
    EXPECT_EQ(Make("Thai"), "ไม่สร้างสร้างตัว IPS ได้\nชื่อของตัวIPSอาจไม่ถูกต้อง");
    EXPECT_FALSE(Exists(patch));
}

TEST_F(MakeIPSTest, RefusesAPatchPathThatReachesASourceFile)
{
    const Bytes currentBytes = Pattern(1000, 1);
    const Bytes originalBytes = Pattern(1000, 2);
    WriteFile(current, currentBytes);
    WriteFile(original, originalBytes);
    std::filesystem::create_directory(folder.Path("sub"));
    std::filesystem::create_symlink(current, folder.Path("link to current"));
    std::filesystem::create_hard_link(original, folder.Path("hard link to original"));
    const struct {
        const char* name;
        std::string patch;
    } cases[] = {
        {"the current file", current},
        {"the original file", original},
        {"another spelling", folder.Path("sub/../original.bin")},
        {"a symbolic link", folder.Path("link to current")},
        {"a hard link", folder.Path("hard link to original")},
    };
    for (const auto& c : cases) {
        WriteFile(current, currentBytes);
        WriteFile(original, originalBytes);
        for (const auto& [language, expected] :
             {std::pair{"English", "IPS file must not be the new file or the old file"},
              std::pair{"Thai", "ตัว IPS ต้องไม่ใช่แฟ้มอันที่แก้แล้วหรือแฟ้มต้นฉบับ"}}) {
            panel.events.clear();
            EXPECT_EQ(MakeIPS(current, original, c.patch, panel, language), expected) << c.name;
            EXPECT_EQ(panel.events, std::vector<std::string>{""}) << c.name;
        }
        EXPECT_EQ(ReadFile(current), currentBytes) << c.name;
        EXPECT_EQ(ReadFile(original), originalBytes) << c.name;
    }
}

TEST_F(MakeIPSTest, RefusesChangedBytesNoRecordCanReach)
{
    const Bytes base = Pattern(kOffsetLimit + 600'000, 5);
    const Bytes upToLimit = base.substr(0, kOffsetLimit);
    const struct {
        const char* name;
        Bytes current;
        Bytes original;
        Bytes expected; // empty when refused
    } cases[] = {
        {"a change at the last offset a record can start at", WithBytesInverted(base, {kOffsetLimit - 1}), base,
         Patch().record(kOffsetLimit - 1, WithBytesInverted(base, {kOffsetLimit - 1}).substr(kOffsetLimit - 1, 1))
             .eof()},
        {"long files without a change", base, base, Patch().eof()},
        {"a shorter current file ending at the limit", upToLimit, base, Patch().eof()},
        {"a change at the first offset no record can start at", WithBytesInverted(base, {kOffsetLimit}), base, ""},
        {"a change late in the chunk past the limit", WithBytesInverted(base, {kOffsetLimit + 599'999}), base, ""},
        {"a run reaching over the limit", WithBytesInverted(base, {kOffsetLimit - 1, kOffsetLimit}), base, ""},
        {"one byte appended at the limit", upToLimit + "x", upToLimit, ""},
    };
    for (const auto& c : cases) {
        const std::string result = Make(c.current, c.original);
        if (c.expected.empty()) {
            EXPECT_EQ(result, "Changed bytes beyond 16 MiB cannot be stored in an IPS patch") << c.name;
            EXPECT_FALSE(Exists(patch)) << c.name;
        } else {
            EXPECT_EQ(result, "") << c.name;
            EXPECT_EQ(ReadFile(patch), c.expected) << c.name;
        }
    }
    WriteFile(current, upToLimit + "x");
    EXPECT_EQ(Make("Thai"), "ไม่สามารถเก็บส่วนที่แก้ไขเกิน 16 MiB ลงในตัว IPS ได้");
    EXPECT_EQ(panel.Text(), "");
}

// /proc/self/mem opens and locks like a file, but reading it from offset 0 fails.
constexpr const char* kUnreadable = "/proc/self/mem";

TEST_F(MakeIPSTest, ReportsACurrentFileThatCannotBeRead)
{
    WriteFile(original, Pattern(1000));
    WriteFile(patch, "an older patch");
    EXPECT_EQ(MakeIPS(kUnreadable, original, patch, panel, "English"), "New file read error");
    EXPECT_FALSE(Exists(patch));
    EXPECT_EQ(MakeIPS(kUnreadable, original, patch, panel, "Thai"), "อ่านแฟ้มที่แก้แล้วไม่ได้");
    EXPECT_EQ(panel.Text(), "");
}

TEST_F(MakeIPSTest, CountsAnOriginalThatCannotBeReadAsAllChanged)
{
    const Bytes currentBytes = Pattern(70'000, 9);
    WriteFile(current, currentBytes);
    EXPECT_EQ(MakeIPS(current, kUnreadable, patch, panel, "English"), "");
    EXPECT_EQ(ReadFile(patch),
              Patch().record(0, currentBytes.substr(0, 65'535)).record(65'535, currentBytes.substr(65'535)).eof().bytes());
}

TEST_F(MakeIPSTest, ReportsAPatchThatCannotBeWritten)
{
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
}

// Applied to a copy of the original, the patch gives the current file, followed by whatever of
// the original lies beyond it.
TEST_F(MakeIPSTest, PatchesTurnTheOriginalIntoTheCurrentFile)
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
        ASSERT_EQ(ApplyIPS(target, patch, false, panel, "English"), "") << "seed " << seed;
        const Bytes expected = currentBytes.size() >= originalBytes.size()
            ? currentBytes
            : currentBytes + originalBytes.substr(currentBytes.size());
        EXPECT_TRUE(ReadFile(target) == expected) << "seed " << seed;
    }
}

} // namespace
