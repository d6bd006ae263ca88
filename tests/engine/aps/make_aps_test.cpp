// Making APS patches of both kinds: round trips over every peer-patch pair, the N64 maker's
// header against a peer's field by field, the N64 type from cartridge images, and the records
// the N64 maker chooses.
#include "engine/aps_gba/apply_aps_gba.h"
#include "engine/aps_gba/make_aps_gba.h"
#include "engine/aps_n64/apply_aps_n64.h"
#include "engine/aps_n64/make_aps_n64.h"
#include "tests/engine/aps/reference_aps_gba.h"
#include "tests/engine/aps/reference_aps_n64.h"
#include "tests/engine/aps/room_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::WriteFile;

const std::string kFixtures = TORVEX2_PEER_PATCHES;

enum class Kind { N64, Gba };

// The patch the maker of kind writes from original to current, or its failure's message.
struct Made {
    std::string message;
    Bytes patch;
};

Made Make(Kind kind, const Bytes& original, const Bytes& current, const Bytes* description = nullptr)
{
    const testsupport::TempDir folder;
    WriteFile(folder.Path("original.bin"), original);
    WriteFile(folder.Path("current.bin"), current);
    if (description)
        WriteFile(folder.Path("description.txt"), *description);
    testsupport::RecordingPanel panel;
    const std::string patch = folder.Path("made.aps");
    const MakeResult result = kind == Kind::N64
        ? MakeApsN64(testsupport::Files(), folder.Path("current.bin"), folder.Path("original.bin"), patch, panel,
                     Language::English, description ? folder.Path("description.txt") : "")
        : MakeApsGba(testsupport::Files(), folder.Path("current.bin"), folder.Path("original.bin"), patch, panel,
                     Language::English);
    EXPECT_EQ(panel.Text(), "");
    return {testsupport::ShownMessage(result), testsupport::Exists(patch) ? ReadFile(patch) : Bytes()};
}

std::vector<std::string> Cases()
{
    std::vector<std::string> cases;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::PathOf(kFixtures)))
        if (entry.is_directory())
            cases.push_back(testsupport::Utf8(entry.path().filename()));
    return cases;
}

TEST(MakeAps, BothMakersRoundTripEveryPeerPatchPair)
{
    for (const std::string& name : Cases()) {
        SCOPED_TRACE(name);
        const Bytes original = ReadFile(kFixtures + "/" + name + "/original.bin");
        const Bytes current = ReadFile(kFixtures + "/" + name + "/current.bin");

        const Made n64 = Make(Kind::N64, original, current);
        ASSERT_EQ(n64.message, "");
        const apsroom::Ran applied = apsroom::RunInFolder(aps_n64::Apply, original, n64.patch);
        EXPECT_EQ(testsupport::ShownMessage(applied.outcome.failure), "");
        EXPECT_TRUE(applied.file == current);

        const Made gba = Make(Kind::Gba, original, current);
        ASSERT_EQ(gba.message, "");
        EXPECT_TRUE(gba.patch == referenceapsgba::Between(original, current));
        const apsroom::Ran forward = apsroom::RunInFolder(aps_gba::Apply, original, gba.patch);
        EXPECT_EQ(testsupport::ShownMessage(forward.outcome.failure), "");
        EXPECT_TRUE(forward.file == current);
        const apsroom::Ran back = apsroom::RunInFolder(aps_gba::Apply, current, gba.patch, {.reverseAsked = true});
        EXPECT_EQ(testsupport::ShownMessage(back.outcome.failure), "");
        EXPECT_TRUE(back.file == original);
    }
}

// Given the peer's description, the header is the peer's byte for byte but for the padding of
// the description (spaces here, as the format has it; zeros there).
TEST(MakeAps, TheN64HeaderMatchesAPeersFieldByField)
{
    const Bytes description = "no description";
    for (const std::string& name : Cases()) {
        SCOPED_TRACE(name);
        const Bytes peer = ReadFile(kFixtures + "/" + name + "/maker-b.aps");
        const Made ours = Make(Kind::N64, ReadFile(kFixtures + "/" + name + "/original.bin"),
                               ReadFile(kFixtures + "/" + name + "/current.bin"), &description);
        ASSERT_EQ(ours.message, "");
        ASSERT_GE(ours.patch.size(), 61u);
        EXPECT_EQ(ours.patch.substr(0, 7), peer.substr(0, 7)) << "magic, type, encoding";
        Bytes peerDescription = peer.substr(7, 50);
        std::replace(peerDescription.begin(), peerDescription.end(), '\0', ' ');
        EXPECT_EQ(ours.patch.substr(7, 50), peerDescription);
        EXPECT_EQ(ours.patch.substr(57, 4), peer.substr(57, 4)) << "target size";
    }
}

TEST(MakeAps, ACartridgeImageGivesThePatchItsFieldsInEitherByteOrder)
{
    const referenceapsn64::Cartridge cartridge{"ZL", 'P', "\x01\x02\x03\x04\x05\x06\x07\x08"};
    const Bytes image = referenceapsn64::Z64Image(cartridge, 0x1000);
    Bytes changed = image;
    changed.replace(0x800, 3, "new");
    for (const unsigned format : {0u, 1u}) {
        SCOPED_TRACE(format == 0 ? "V64" : "Z64");
        const Bytes original = format == 0 ? referenceapsn64::V64Of(image) : image;
        const Bytes current = format == 0 ? referenceapsn64::V64Of(changed) : changed;
        const Made made = Make(Kind::N64, original, current);
        ASSERT_EQ(made.message, "");
        EXPECT_EQ(made.patch.substr(5, 1), "\x01");
        EXPECT_EQ(made.patch.substr(57, 21), std::string(1, static_cast<char>(format)) + "ZLP"
                                                 + "\x01\x02\x03\x04\x05\x06\x07\x08" + std::string(5, '\0')
                                                 + apsroom::LittleEndian(0x1000, 4));
        EXPECT_TRUE(apsroom::RunInFolder(aps_n64::Apply, original, made.patch).file == current);
        Bytes otherCartridge = original;
        otherCartridge[0x3C] ^= 1;
        EXPECT_TRUE(apsroom::RunInFolder(aps_n64::Apply, otherCartridge, made.patch).outcome.failure);
    }
}

// Runs long enough to save bytes go as run-length records of at most 255, the rest as data
// records of at most 255 bytes, one per stretch of changed bytes.
TEST(MakeAps, TheN64MakerChoosesRunsAndSplitsLongStretches)
{
    const Bytes original(2000, '\0');
    Bytes varied(600, '\0');
    for (std::size_t i = 0; i < varied.size(); ++i)
        varied[i] = static_cast<char>(i % 200 + 1);
    const struct Case {
        const char* name;
        std::size_t at;
        Bytes change;
        std::size_t recordBytes;
    } cases[] = {
        {"a run of 100", 100, Bytes(100, 'r'), 7},
        {"a run of 300", 100, Bytes(300, 'r'), 14},
        {"8 equal bytes stay data", 100, Bytes(8, 'r'), 13},
        {"a run amid data", 100, "ab" + Bytes(20, 'r') + "cd", 7 + 7 + 7},
        {"600 bytes of data", 100, varied, 3 * 5 + 600},
        {"two stretches", 100, "abc" + Bytes(2, '\0') + "de", 8 + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes current = original;
        current.replace(c.at, c.change.size(), c.change);
        const Made made = Make(Kind::N64, original, current);
        ASSERT_EQ(made.message, "");
        EXPECT_EQ(made.patch.size(), 61 + c.recordBytes);
        EXPECT_TRUE(*referenceapsn64::Apply(original, made.patch) == current);
    }
}

TEST(MakeAps, ADescriptionLongerThanTheFieldIsRefusedAndNoPatchIsWritten)
{
    const Bytes description(51, 'd');
    const Made made = Make(Kind::N64, "a", "b", &description);
    EXPECT_EQ(made.message, "The description is longer than the 50 bytes an APS patch holds");
    EXPECT_TRUE(made.patch.empty());
}

} // namespace
