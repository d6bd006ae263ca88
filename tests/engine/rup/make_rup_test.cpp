// Making NINJA 2.0 patches: every peer pair made and applied back both ways, our layout held
// field by field against the peer maker's, the text fields from a metadata file, and stretches
// of changes longer than a record or a chunk.
#include "engine/rup/describe_rup.h"
#include "engine/rup/make_rup.h"
#include "engine/rup/rup_patch.h"
#include "tests/engine/rup/rup_patches.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ruptest::Bytes;

const std::string kFixtures = TORVEX2_PEER_PATCHES;

// Runs the maker with English texts and hands its result back unjudged, so a caller can expect
// success or a refusal. The panel has to stay empty either way, which the refused metadata runs
// below check as well.
MakeResult Make(const std::string& current, const std::string& original, const std::string& patch,
                const std::string& metadata = "")
{
    testsupport::RecordingPanel panel;
    const MakeResult made = MakeRUP(testsupport::Files(), current, original, patch, panel, Language::English, metadata);
    EXPECT_EQ(panel.Text(), "");
    return made;
}

// Parses a patch and appends its raw data to recordBytes: for an entry, one string per XOR record,
// then one for the overflow, even an empty one. Two such vectors are equal when the data and its
// division agree, wherever it lies in the files. Nothing is cleared first, so pass an empty
// vector.
rup::Patch Read(const std::string& path, std::vector<Bytes>& recordBytes)
{
    fileio::File file = fileio::File::Open(testsupport::Files(), path, fileio::Access::Read);
    rup::Patch patch;
    // A failed read is reported without stopping the helper, which goes on with whatever entries
    // were parsed.
    EXPECT_EQ(rup::ReadPatch(file, file.SeekEnd(), patch), std::nullopt) << path;
    // The data is cut out of the plain file by the positions and lengths the parser noted, so a
    // wrong position shows up as wrong bytes.
    const Bytes bytes = testsupport::ReadFile(path);
    for (const rup::Entry& entry : patch.entries) {
        for (const rup::XorRecord& record : entry.records)
            recordBytes.push_back(bytes.substr(static_cast<std::size_t>(record.position), record.length));
        recordBytes.push_back(bytes.substr(static_cast<std::size_t>(entry.overflowPosition), entry.OverflowSize()));
    }
    return patch;
}

TEST(MakeRup, EveryPeerPairRoundTripsAndMatchesThePeerMakerFieldByField)
{
    for (const auto& folderEntry : std::filesystem::directory_iterator(testsupport::PathOf(kFixtures))) {
        if (!folderEntry.is_directory())
            continue;
        const std::string folder = testsupport::Utf8(folderEntry.path());
        SCOPED_TRACE(folder);
        const testsupport::TempDir scratch;
        const std::string ours = scratch.Path("ours.rup");
        // A failing ASSERT leaves the whole test, so the remaining folders go unchecked; the
        // EXPECTs let the loop go on.
        ASSERT_EQ(Make(folder + "/current.bin", folder + "/original.bin", ours), std::nullopt);
        const Bytes original = testsupport::ReadFile(folder + "/original.bin");
        const Bytes current = testsupport::ReadFile(folder + "/current.bin");
        const std::string target = scratch.Path("target.bin");
        testsupport::WriteFile(target, original);
        EXPECT_EQ(ruptest::RunOn(target, ours).result, std::nullopt);
        EXPECT_TRUE(testsupport::ReadFile(target) == current);
        // The way back starts from what the forward run left in target and uses the same patch,
        // since XOR with the same bytes undoes itself: 0x41 ^ 0x03 is 0x42, and 0x42 ^ 0x03 is
        // 0x41 again.
        EXPECT_EQ(ruptest::RunOn(target, ours, {.reverseAsked = true}).result, std::nullopt);
        EXPECT_TRUE(testsupport::ReadFile(target) == original || original == current);

        // The peer's patch is optional: a folder without one is tested by the round trip alone.
        const std::string peer = folder + "/maker-b.rup";
        if (!testsupport::Exists(peer))
            continue;
        std::vector<Bytes> ourBytes;
        std::vector<Bytes> peerBytes;
        const rup::Patch made = Read(ours, ourBytes);
        const rup::Patch theirs = Read(peer, peerBytes);
        EXPECT_EQ(made.encoding, theirs.encoding);
        // The peer stamps the day it made the patch; ours leaves the date to the metadata.
        std::array<std::string, rup::kFieldCount> theirFields = theirs.fields;
        theirFields[static_cast<std::size_t>(rup::Field::Date)].clear();
        EXPECT_EQ(made.fields, theirFields);
        ASSERT_EQ(made.entries.size(), 1u);
        ASSERT_EQ(theirs.entries.size(), 1u);
        const rup::Entry& a = made.entries[0];
        const rup::Entry& b = theirs.entries[0];
        EXPECT_EQ(a.name, "original.bin"); // the peer leaves it empty
        EXPECT_EQ(a.romType, b.romType);
        EXPECT_EQ(a.sourceSize, b.sourceSize);
        EXPECT_EQ(a.targetSize, b.targetSize);
        EXPECT_EQ(a.sourceMd5, b.sourceMd5);
        EXPECT_EQ(a.targetMd5, b.targetMd5);
        // The loop runs to a's count and indexes b with it, so unequal counts must stop here.
        ASSERT_EQ(a.records.size(), b.records.size());
        for (std::size_t i = 0; i < a.records.size(); ++i) {
            EXPECT_EQ(a.records[i].offset, b.records[i].offset);
            EXPECT_EQ(a.records[i].length, b.records[i].length);
        }
        EXPECT_TRUE(ourBytes == peerBytes) << "the XOR and overflow bytes";
        // Everything but the date and the name, byte for byte.
        const Bytes ourPatch = testsupport::ReadFile(ours);
        Bytes peerPatch = testsupport::ReadFile(peer);
        const rup::FieldPlace date = rup::kFieldPlaces[static_cast<std::size_t>(rup::Field::Date)];
        // As many zero bytes go in as date bytes come out, so the offsets used below still hold
        // for the peer's patch.
        peerPatch.replace(static_cast<std::size_t>(date.offset), static_cast<std::size_t>(date.size), static_cast<std::size_t>(date.size), '\0');
        // The file command, then the name's length as a count byte and one byte of count.
        const std::size_t lengthAt = rup::kHeaderSize + 1;
        // Our stored name is taken out before comparing. "original.bin" is held as 0x01, 0x0C and
        // 12 letters; these 14 bytes give way to one zero byte, the form a length of 0 takes.
        // Skipping two bytes ahead of the name is right for names of 1 to 255 bytes.
        EXPECT_TRUE(ourPatch.substr(0, lengthAt) + '\0' + ourPatch.substr(lengthAt + 2 + a.name.size()) == peerPatch);
    }
}

TEST(MakeRup, TheTextFieldsComeFromTheMetadataFile)
{
    const testsupport::TempDir scratch;
    testsupport::WriteFile(scratch.Path("a.bin"), "old");
    testsupport::WriteFile(scratch.Path("b.bin"), "new");
    // The letter takes three bytes in UTF-8, so the title has 258; a cut inside the letter would
    // leave a broken sequence after the 255 x's.
    const Bytes longTitle = Bytes(255, 'x') + "ก"; // cut before the Thai letter that would not fit
    // The text mixes CRLF and LF line ends, a blank line and keys in differing case, all of which
    // must be accepted. The web address has a colon of its own, so a value has to run on past
    // later colons.
    testsupport::WriteFile(scratch.Path("meta.txt"), "author: Somchai\r\nVersion: 1.2\n\nTitle: " + longTitle
                                                         + "\nGENRE: RPG\nLanguage: ไทย\nDate: 20240131\n"
                                                           "Web: https://example.org\nDescription: A hack\n");
    ASSERT_EQ(Make(scratch.Path("b.bin"), scratch.Path("a.bin"), scratch.Path("p.rup"), scratch.Path("meta.txt")), std::nullopt);
    std::vector<Bytes> ignored;
    const rup::Patch patch = Read(scratch.Path("p.rup"), ignored);
    EXPECT_EQ(patch.encoding, rup::kEncodingUtf8);
    const std::array<std::string, rup::kFieldCount> expected = {
        "Somchai", "1.2", Bytes(255, 'x'), "RPG", "ไทย", "20240131", "https://example.org", "A hack"};
    EXPECT_EQ(patch.fields, expected);
    EXPECT_EQ(patch.entries.at(0).name, "a.bin");

    // The first text has no colon, the second a key outside the eight fields; either one refuses
    // the whole patch.
    for (const Bytes bad : {"Author Somchai\n", "Publisher: x\n"}) {
        testsupport::WriteFile(scratch.Path("meta.txt"), bad);
        const MakeResult refused = Make(scratch.Path("b.bin"), scratch.Path("a.bin"), scratch.Path("q.rup"), scratch.Path("meta.txt"));
        ASSERT_TRUE(refused) << bad;
        EXPECT_EQ(*refused, MakeError(MakeFailure::MetadataReading));
        // No earlier step wrote q.rup, so its absence shows that a refusal leaves no patch behind.
        EXPECT_FALSE(testsupport::Exists(scratch.Path("q.rup")));
    }
}

// Changes that run across the maker's chunks and past the longest record it gathers.
TEST(MakeRup, LongStretchesOfChangesSplitIntoRecordsThatApplyBack)
{
    const testsupport::TempDir scratch;
    const Bytes original(3 << 20, '\0');
    Bytes current = original;
    // The changed stretch runs from 1048566 up to 2097172, which is 1048606 bytes: one record of
    // 1048576 and a second of 30. The four bytes of "tail" lie past the original's end and travel
    // as overflow, so they add no record to the count.
    std::fill(current.begin() + (1 << 20) - 10, current.begin() + (2 << 20) + 20, '\x01');
    current += "tail";
    testsupport::WriteFile(scratch.Path("original.bin"), original);
    testsupport::WriteFile(scratch.Path("current.bin"), current);
    ASSERT_EQ(Make(scratch.Path("current.bin"), scratch.Path("original.bin"), scratch.Path("p.rup")), std::nullopt);
    std::vector<Bytes> ignored;
    const rup::Patch patch = Read(scratch.Path("p.rup"), ignored);
    ASSERT_EQ(patch.entries.at(0).records.size(), 2u);
    EXPECT_EQ(patch.entries[0].records[0].length, 1u << 20);
    const std::string target = scratch.Path("target.bin");
    testsupport::WriteFile(target, original);
    EXPECT_EQ(ruptest::RunOn(target, scratch.Path("p.rup")).result, std::nullopt);
    EXPECT_TRUE(testsupport::ReadFile(target) == current);
}

} // namespace
