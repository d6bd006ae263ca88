// MakeIPS32 writes what ApplyIPS32 turns back into the current file, past 16 MiB too, where
// MakeIPS refuses; and no record of its patches starts at the offset that reads "EEOF".
#include "engine/ips/ips_file_maker.h"
#include "engine/ips/make_ips.h"
#include "engine/ips32/apply_ips32.h"
#include "engine/ips32/make_ips32.h"
#include "tests/engine/ips32/ips32_patch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::ShownMessage;
using testsupport::WriteFile;

const std::string kFixtures = TORVEX2_PEER_PATCHES;

// Makes the patch from original to current in folder and applies it to a copy of original;
// the copy afterwards.
Bytes RoundTrip(const testsupport::TempDir& folder, const std::string& original, const std::string& current)
{
    const std::string patch = folder.Path("made.ips");
    const std::string target = folder.Path("target.bin");
    testsupport::RecordingPanel panel;
    EXPECT_EQ(ShownMessage(ips32::MakeIPS32(testsupport::Files(), current, original, patch, panel, Language::English)),
              "");
    EXPECT_EQ(panel.Text(), "");
    std::filesystem::copy_file(testsupport::PathOf(original), testsupport::PathOf(target),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(ShownMessage(ips32::ApplyIPS32(testsupport::Files(), target, patch, false, panel, Language::English)),
              "");
    return ReadFile(target);
}

TEST(MakeIPS32, EveryPeerPairComesBackByteForByte)
{
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::PathOf(kFixtures))) {
        if (!entry.is_directory())
            continue;
        SCOPED_TRACE(testsupport::Utf8(entry.path().filename()));
        const testsupport::TempDir folder;
        const std::string original = testsupport::Utf8(entry.path() / "original.bin");
        const std::string current = testsupport::Utf8(entry.path() / "current.bin");
        EXPECT_TRUE(RoundTrip(folder, original, current) == ReadFile(current));
        EXPECT_EQ(ReadFile(folder.Path("made.ips")).substr(0, 5), "IPS32");
    }
}

// A sparse file of length bytes holding bytes at offset.
void WriteSparse(const std::string& path, std::int64_t length, std::int64_t offset, const Bytes& bytes)
{
    std::filesystem::resize_file(testsupport::PathOf(path), 0);
    std::fstream file(testsupport::PathOf(path), std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    std::filesystem::resize_file(testsupport::PathOf(path), static_cast<std::uintmax_t>(length));
}

TEST(MakeIPS32, ChangesPast16MiBComeBackWhereMakeIPSRefusesThem)
{
    constexpr std::int64_t kMiB = 1 << 20;
    struct Case {
        const char* name;
        std::int64_t currentLength;
    };
    for (const Case c : {Case{"as long", 20 * kMiB}, Case{"longer", 21 * kMiB}, Case{"shorter", 18 * kMiB}}) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir folder;
        const std::string original = folder.Path("original.bin");
        const std::string current = folder.Path("current.bin");
        WriteFile(original, "");
        WriteFile(current, "");
        WriteSparse(original, 20 * kMiB, 0, "head");
        WriteSparse(current, c.currentLength, 17 * kMiB + 3, "changed past 16 MiB");
        testsupport::RecordingPanel panel;
        EXPECT_EQ(MakeIPS(testsupport::Files(), current, original, folder.Path("plain.ips"), panel, Language::English),
                  MakeResult(c.currentLength < 20 * kMiB ? MakeFailure::LengthCannotBeStored
                                                         : MakeFailure::BeyondOffsetLimit));
        EXPECT_TRUE(RoundTrip(folder, original, current) == ReadFile(current));
        // Only the changed bytes and those past the original's end are recorded.
        EXPECT_LT(static_cast<std::int64_t>(ReadFile(folder.Path("made.ips")).size()),
                  std::max<std::int64_t>(0, c.currentLength - 20 * kMiB) + 1024);
    }
}

// The byte that would start a record at kEofOffset goes into a record starting a byte earlier.
TEST(MakeIPS32, NoRecordStartsAtTheOffsetThatReadsEEOF)
{
    const testsupport::TempDir folder;
    const std::string patch = folder.Path("made.ips");
    {
        IPSFileMaker writer(testsupport::Files(), patch, ips32::kLayout);
        writer.SetByteBeforeEofOffset('p');
        writer.AddByte('q', ips32::kEofOffset);
        ASSERT_TRUE(writer.End(ips32::kFooter));
    }
    EXPECT_TRUE(ReadFile(patch) == ips32test::Patch().record(ips32::kEofOffset - 1, "pq").eof().bytes());
}

} // namespace
