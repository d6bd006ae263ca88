// Making PPF 3.0 patches: round trips over every peer pair a PPF patch can express, read back by
// the reference reading and by the engine both ways; the header laid out as the peer maker lays
// it; records as short as the format allows; and the pairs it refuses.
#include "engine/ppf/make_ppf.h"
#include "tests/engine/ppf/ppf_cases.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ppftest::FailureOf;
using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::RunPpf;
using testsupport::WriteFile;

const std::filesystem::path kPeers = TORVEX2_PEER_PATCHES;

struct Made {
    MakeResult result;
    Bytes patch;
};

Made Make(const testsupport::TempDir& folder, const Bytes& original, const Bytes& current,
          const std::string& originalName = "original.bin", const Bytes* description = nullptr)
{
    WriteFile(folder.Path(originalName), original);
    WriteFile(folder.Path("current.bin"), current);
    if (description)
        WriteFile(folder.Path("description.txt"), *description);
    testsupport::RecordingPanel panel;
    Made made;
    made.result = ppf::MakePPF(testsupport::Files(), folder.Path("current.bin"), folder.Path(originalName),
                               folder.Path("made.ppf"), panel, Language::English,
                               description ? folder.Path("description.txt") : "");
    EXPECT_EQ(panel.Text(), "");
    made.patch = ReadFile(folder.Path("made.ppf"));
    return made;
}

TEST(MakePpf, EveryPeerPairReadsBackBothWaysWithThePeerMakersHeader)
{
    int pairs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kPeers)) {
        if (!entry.is_directory())
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const Bytes original = ReadFile(testsupport::Utf8(entry.path() / "original.bin"));
        const Bytes current = ReadFile(testsupport::Utf8(entry.path() / "current.bin"));
        if (current.size() < original.size())
            continue;
        ++pairs;
        const testsupport::TempDir folder;
        const Bytes description = "Patch description";
        const Made made = Make(folder, original, current, "original.bin", &description);
        ASSERT_EQ(made.result, std::nullopt);
        const Bytes peer = ReadFile(testsupport::Utf8(entry.path() / "maker-b.ppf"));
        EXPECT_EQ(made.patch.substr(0, 57), peer.substr(0, 57)) << "magic, version, description, image type";
        EXPECT_EQ(made.patch.substr(57, 3), Bytes(original.size() >= 0x9320 + 1024 ? "\1\1\0" : "\0\1\0", 3));

        const referenceppf::Parsed parsed = referenceppf::Parse(made.patch);
        ASSERT_EQ(parsed.refusal, referenceppf::Refusal::None);
        EXPECT_TRUE(referenceppf::Written(original, parsed.records, false) == current);

        ppftest::Scene scene(original, made.patch);
        ASSERT_EQ(FailureOf(RunPpf(scene.target, scene.patch).failure), std::nullopt);
        EXPECT_TRUE(ReadFile(scene.target) == current);
        const auto again = RunPpf(scene.target, scene.patch, {.reverseAsked = true});
        ASSERT_EQ(FailureOf(again.failure), std::nullopt);
        EXPECT_EQ(again.verdict.reversed, original != current);
        Bytes turnedBack = original;
        turnedBack.resize(current.size(), '\0'); // a PPF patch does not know how long the file was
        EXPECT_TRUE(ReadFile(scene.target) == turnedBack);
    }
    EXPECT_EQ(pairs, 8);
}

struct RecordsCase {
    const char* name;
    Bytes original;
    Bytes current;
    std::vector<std::pair<std::uint64_t, Bytes>> records; // offset and data of each, in order
};

TEST(MakePpf, RecordsAreAsShortAsTheFormatAllows)
{
    const Bytes base(600, 'a');
    const auto with = [&](std::initializer_list<std::pair<std::size_t, Bytes>> changes) {
        Bytes file = base;
        for (const auto& [at, bytes] : changes)
            file.replace(at, bytes.size(), bytes);
        return file;
    };
    const RecordsCase cases[] = {
        {"the same file", base, base, {}},
        {"four unchanged bytes between two changes are carried", base, with({{10, "X"}, {15, "Y"}}), {{10, "XaaaaY"}}},
        {"five are not", base, with({{10, "X"}, {16, "Y"}}), {{10, "X"}, {16, "Y"}}},
        {"a change longer than a record", base, with({{0, Bytes(300, 'b')}}), {{0, Bytes(255, 'b')}, {255, Bytes(45, 'b')}}},
        {"a change at the very end", base, with({{599, "Z"}}), {{599, "Z"}}},
        {"past the original's end every byte is written, zeros too", "ab", Bytes("ab\0\0c\0", 6), {{2, Bytes("\0\0c\0", 4)}}},
        {"from nothing", "", "xyz", {{0, "xyz"}}},
    };
    for (const RecordsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir folder;
        const Made made = Make(folder, c.original, c.current);
        ASSERT_EQ(made.result, std::nullopt);
        const referenceppf::Parsed parsed = referenceppf::Parse(made.patch);
        ASSERT_EQ(parsed.refusal, referenceppf::Refusal::None);
        std::vector<std::pair<std::uint64_t, Bytes>> records;
        std::size_t size = 60;
        for (const referenceppf::Record& record : parsed.records) {
            records.emplace_back(record.offset, record.data);
            size += 9 + 2 * record.data.size();
            Bytes was = c.original;
            was.resize(std::max(was.size(), record.offset + record.data.size()), '\0');
            EXPECT_EQ(record.undo, was.substr(record.offset, record.data.size())) << "undo data";
        }
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(made.patch.size(), size) << "nothing but the header and the records";
    }
}

TEST(MakePpf, ImageTypeDescriptionAndRefusals)
{
    const Bytes image = testsupport::Pattern(0x9320 + 2000);
    Bytes changed = image;
    changed[5] ^= 1;
    {
        const testsupport::TempDir folder;
        const Bytes description = Bytes(60, 'd');
        const Made made = Make(folder, image, changed, "disc.GI", &description);
        ASSERT_EQ(made.result, std::nullopt);
        EXPECT_EQ(made.patch.substr(6, 50), Bytes(50, 'd')) << "the first 50 bytes";
        EXPECT_EQ(made.patch[56], '\1') << "GI";
        EXPECT_EQ(made.patch.substr(60, 1024), image.substr(0x80A0, 1024));
    }
    {
        const testsupport::TempDir folder;
        const Made made = Make(folder, image, image.substr(0, 100));
        EXPECT_EQ(made.result, MakeError(MakeFailure::CurrentShorter));
        EXPECT_EQ(made.patch, "") << "no patch written";
        EXPECT_EQ(testsupport::NamesIn(folder), (std::vector<std::string>{"current.bin", "original.bin"}));
        EXPECT_EQ(MessageOf(*made.result, Language::Thai), "แฟ้มที่แก้แล้วสั้นกว่าแฟ้มต้นฉบับ ตัวแพตช์ PPF ทำให้แฟ้มสั้นลงไม่ได้");
    }
    {
        const testsupport::TempDir folder;
        WriteFile(folder.Path("original.bin"), image);
        WriteFile(folder.Path("current.bin"), changed);
        testsupport::RecordingPanel panel;
        const MakeResult result = ppf::MakePPF(testsupport::Files(), folder.Path("current.bin"),
                                               folder.Path("original.bin"), folder.Path("made.ppf"), panel,
                                               Language::English, folder.Path("none.txt"));
        ASSERT_TRUE(result);
        EXPECT_EQ(std::get<MakeFailure>(result->failure), MakeFailure::MetadataReading);
    }
}

} // namespace
