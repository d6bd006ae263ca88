#include "engine/ips/ips_file_maker.h"

#include "engine/io/file_routines.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::Exists;
using testsupport::Patch;
using testsupport::Pattern;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Bytes handed to AddByte one by one: data[k] at offset + k.
struct Stretch {
    std::int64_t offset;
    Bytes data;
};

void AddRuns(IPSFileMaker& writer, const std::vector<Stretch>& runs)
{
    for (const auto& run : runs) {
        for (std::size_t k = 0; k < run.data.size(); ++k)
            writer.AddByte(static_cast<std::uint8_t>(run.data[k]), run.offset + static_cast<std::int64_t>(k));
    }
}

TEST(IPSFileMaker, WritesOneDataRecordPerRunOfConsecutiveOffsets)
{
    const Bytes full = Pattern(0xFFFF + 1, 3);
    const struct {
        const char* name;
        std::vector<Stretch> runs;
        Bytes expected;
    } cases[] = {
        {"nothing added", {}, Patch().eof()},
        {"one byte", {{0, "A"}}, Patch().record(0, "A").eof()},
        {"a gap of one offset breaks the run", {{10, "abc"}, {14, "d"}},
         Patch().record(10, "abc").record(14, "d").eof()},
        {"zero bytes are bytes like any other", {{0, Bytes(3, '\0')}}, Patch().record(0, Bytes(3, '\0')).eof()},
        {"65,535 bytes fill exactly one record", {{0, full.substr(0, 0xFFFF)}},
         Patch().record(0, full.substr(0, 0xFFFF)).eof()},
        {"the 65,536th byte starts a second record", {{0, full}},
         Patch().record(0, full.substr(0, 0xFFFF)).record(0xFFFF, full.substr(0xFFFF)).eof()},
        {"offsets out of order", {{5, "x"}, {3, "y"}}, Patch().record(5, "x").record(3, "y").eof()},
        {"the same offset twice", {{7, "x"}, {7, "y"}}, Patch().record(7, "x").record(7, "y").eof()},
        {"an offset whose bytes spell EOF starts a byte earlier", {{0x454F46, "q"}},
         Patch().record(0x454F45, "pq").eof()},
        {"a full record held at it, then an offset elsewhere", {{0x454F46 - 0xFFFF, full.substr(0, 0xFFFF)}, {7, "x"}},
         Patch().record(0x454F46 - 0xFFFF, full.substr(0, 0xFFFF)).record(7, "x").eof()},
        {"the last offset a record can start at, running past it", {{0xFFFFFF, "st"}},
         Patch().record(0xFFFFFF, "st").eof()},
    };
    for (const auto& c : cases) {
        TempDir folder;
        const std::string path = folder.Path("out.ips");
        bool complete = false;
        {
            IPSFileMaker writer(testsupport::Files(), path);
            ASSERT_EQ(writer.StartFailure(), std::nullopt) << c.name;
            writer.SetByteBeforeEofOffset('p');
            AddRuns(writer, c.runs);
            complete = writer.End();
        }
        EXPECT_TRUE(complete) << c.name;
        EXPECT_EQ(ReadFile(path), c.expected) << c.name;
    }
}

// Only End() puts the patch in place; until then, after a failure, and when the writer is
// dropped without End(), an older file at the patch path stays byte for byte, and nothing else is
// left in its folder. A record cannot start at 2^24 or beyond, nor below 0: writing one there
// would put the byte at another offset of the target.
TEST(IPSFileMaker, ReplacesTheFileAtThePatchPathOnlyWhenTheWholePatchIsWritten)
{
    const Bytes older = Pattern(100'000);
    const struct {
        const char* name;
        std::vector<Stretch> runs;
        bool end;
        bool complete;
        Bytes expected;
    } cases[] = {
        {"ended with nothing added", {}, true, true, Patch().eof()},
        {"ended", {{1, "ab"}}, true, true, Patch().record(1, "ab").eof()},
        {"dropped without End()", {{1, "ab"}}, false, false, older},
        {"a byte at 2^24 refused", {{2, "a"}, {0x1000000, "b"}, {9, "c"}}, true, false, older},
        {"a byte at 2^32 refused", {{2, "a"}, {0x100000000, "b"}}, true, false, older},
        {"a byte at -1 refused", {{-1, "b"}, {9, "c"}}, true, false, older},
        {"a byte at 0x454F46 refused without the byte before it", {{2, "a"}, {0x454F46, "b"}}, true, false, older},
    };
    for (const auto& c : cases) {
        TempDir folder;
        const std::string path = folder.Path("out.ips");
        WriteFile(path, older);
        {
            IPSFileMaker writer(testsupport::Files(), path);
            ASSERT_EQ(writer.StartFailure(), std::nullopt) << c.name;
            AddRuns(writer, c.runs);
            EXPECT_EQ(ReadFile(path), older) << c.name << ": replaced before the end";
            EXPECT_EQ(writer.Failed(), !c.complete && c.end) << c.name;
            if (c.end) {
                EXPECT_EQ(writer.End(), c.complete) << c.name;
            }
        }
        EXPECT_EQ(ReadFile(path), c.expected) << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Root()), {}), 1) << c.name;
    }
}

TEST(IPSFileMaker, EndsWithTheFooterItIsGiven)
{
    TempDir folder;
    const std::string path = folder.Path("out.ips");
    IPSFileMaker writer(testsupport::Files(), path);
    AddRuns(writer, {{1, "ab"}});
    EXPECT_TRUE(writer.End(ips::FooterFor(3, 10)));
    EXPECT_EQ(ReadFile(path), Patch().record(1, "ab").eof(3).bytes());
}

// The temporary file the patch is written to is held; the patch, once in place, is not.
TEST(IPSFileMaker, HoldsThePatchFileWithoutSharing)
{
    TempDir folder;
    const std::string path = folder.Path("out.ips");
    IPSFileMaker writer(testsupport::Files(), path);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
        names.push_back(entry.path().string());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_FALSE(fileio::File::Open(testsupport::Files(), names[0], fileio::Access::Read).IsOpen());
    ASSERT_TRUE(writer.End());
    EXPECT_FALSE(Exists(names[0]));
    EXPECT_TRUE(fileio::File::Open(testsupport::Files(), path, fileio::Access::Read).IsOpen());
}

TEST(IPSFileMaker, ReportsAPatchFileItCannotCreate)
{
    const struct {
        const char* language;
        const char* expected;
    } cases[] = {
        {"English", "IPS file creating error\nFile name may not valid."},
        {"Thai", "ไม่สร้างสร้างตัว IPS ได้\nชื่อของตัวIPSอาจไม่ถูกต้อง"},
        {"thai", "IPS file creating error\nFile name may not valid."},
        {"THAI", "IPS file creating error\nFile name may not valid."},
        {"", "IPS file creating error\nFile name may not valid."},
    };
    for (const auto& c : cases) {
        TempDir folder;
        const std::string path = folder.Path("missing/out.ips");
        {
            IPSFileMaker writer(testsupport::Files(), path);
            ASSERT_EQ(writer.StartFailure(), WriterFailure::PatchCreating) << c.language;
            EXPECT_EQ(MessageOf(MakeError(*writer.StartFailure()), LanguageFromName(c.language)), c.expected)
                << c.language;
            EXPECT_FALSE(writer.End()) << c.language;
        }
        EXPECT_FALSE(Exists(path)) << c.language;
    }
}

// Nothing but a regular file is ever opened or replaced at the patch path: a pipe would hang the
// writer, and replacing a device node (made here as a copy of the null device) would remove it.
TEST(IPSFileMaker, RefusesAPatchPathThatIsNotARegularFile)
{
    for (const auto kind : testsupport::Nodes()) {
        TempDir folder;
        const std::string path = folder.Path("out.ips");
        ASSERT_TRUE(testsupport::MakeNode(folder, "out.ips", kind)) << testsupport::NameOf(kind);
        const auto before = std::filesystem::symlink_status(path).type();
        {
            IPSFileMaker writer(testsupport::Files(), path);
            EXPECT_EQ(writer.StartFailure(), WriterFailure::PatchCreating) << testsupport::NameOf(kind);
            EXPECT_FALSE(writer.End()) << testsupport::NameOf(kind);
        }
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << testsupport::NameOf(kind);
        EXPECT_EQ(testsupport::NamesIn(folder), testsupport::NamesOfNode(kind)) << testsupport::NameOf(kind);
    }
}

} // namespace
