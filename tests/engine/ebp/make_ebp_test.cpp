// MakeEBP writes what ApplyEBP turns back into the current file, with the metadata that Describe
// shows; without metadata its patch is MakeIPS's, and a metadata file it cannot use costs nothing.
#include "engine/ebp/apply_ebp.h"
#include "engine/ebp/describe_ebp.h"
#include "engine/ebp/make_ebp.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::ShownMessage;
using testsupport::WriteFile;

const std::string kFixtures = TORVEX2_PEER_PATCHES;

std::string MetadataShown(const std::string& patchPath)
{
    fileio::File file = fileio::File::Open(testsupport::Files(), patchPath, fileio::Access::Read);
    InfoLines lines;
    EXPECT_EQ(ShownMessage(ebp::Describe(file, file.SeekEnd(), Language::English, lines)), "");
    std::string shown;
    for (std::size_t i = 8; i < lines.size(); ++i)
        shown += lines[i].label + lines[i].value + "\n";
    return shown;
}

TEST(MakeEBP, EveryPeerPairComesBackWithItsMetadata)
{
    for (const bool compact : {false, true}) {
        for (const auto& entry : std::filesystem::directory_iterator(testsupport::PathOf(kFixtures))) {
            if (!entry.is_directory())
                continue;
            SCOPED_TRACE(testsupport::Utf8(entry.path().filename()) + (compact ? ", compact" : ""));
            const testsupport::TempDir folder;
            const std::string original = testsupport::Utf8(entry.path() / "original.bin");
            const std::string current = testsupport::Utf8(entry.path() / "current.bin");
            const std::string metadata = folder.Path("meta.json");
            WriteFile(metadata, "{\n  \"title\": \"Fix \u0E01\",\n  \"author\": \"Me\"\n}\n");
            const std::string patch = folder.Path("made.ebp");
            const std::string target = folder.Path("target.bin");
            testsupport::RecordingPanel panel;
            ASSERT_EQ(ShownMessage(ebp::MakeEBP(testsupport::Files(), current, original, patch, panel,
                                                Language::English, metadata, {.compact = compact})), "");
            EXPECT_EQ(panel.Text(), "");
            EXPECT_NE(ReadFile(patch).find("{\"title\":\"Fix \u0E01\",\"author\":\"Me\"}"), std::string::npos);
            EXPECT_EQ(MetadataShown(patch), "Title: Fix \u0E01\nAuthor: Me\n");
            WriteFile(target, ReadFile(original));
            EXPECT_EQ(ShownMessage(ebp::ApplyEBP(testsupport::Files(), target, patch, false, panel, Language::English)),
                      "");
            EXPECT_TRUE(ReadFile(target) == ReadFile(current));
        }
    }
}

TEST(MakeEBP, WithoutMetadataThePatchIsMakeIPSs)
{
    const testsupport::TempDir folder;
    const std::string original = kFixtures + "/shrink/original.bin";
    const std::string current = kFixtures + "/shrink/current.bin";
    testsupport::RecordingPanel panel;
    ASSERT_EQ(MakeIPS(testsupport::Files(), current, original, folder.Path("made.ips"), panel, Language::English),
              std::nullopt);
    ASSERT_EQ(ebp::MakeEBP(testsupport::Files(), current, original, folder.Path("made.ebp"), panel, Language::English),
              std::nullopt);
    EXPECT_TRUE(ReadFile(folder.Path("made.ebp")) == ReadFile(folder.Path("made.ips")));
}

TEST(MakeEBP, AMetadataFileThatIsNotOneJsonObjectIsRefusedAndThePatchPathKept)
{
    const Bytes kTooLarge = "{\"d\":\"" + Bytes(1 << 20, 'x') + "\"}";
    for (const Bytes& metadata : {Bytes("[1]"), Bytes("{\"title\":"), Bytes("{} {}"), Bytes("\xFF"), kTooLarge}) {
        SCOPED_TRACE(metadata.substr(0, 10));
        const testsupport::TempDir folder;
        WriteFile(folder.Path("meta.json"), metadata);
        WriteFile(folder.Path("made.ebp"), "old");
        testsupport::RecordingPanel panel;
        EXPECT_EQ(ebp::MakeEBP(testsupport::Files(), kFixtures + "/text/current.bin", kFixtures + "/text/original.bin",
                               folder.Path("made.ebp"), panel, Language::English, folder.Path("meta.json")),
                  MakeResult(MakeFailure::MetadataNotJson));
        EXPECT_EQ(panel.Text(), "");
        EXPECT_EQ(ReadFile(folder.Path("made.ebp")), "old");
        EXPECT_EQ(testsupport::NamesIn(folder), (std::vector<std::string>{"made.ebp", "meta.json"}));
    }
    const testsupport::TempDir folder;
    testsupport::RecordingPanel panel;
    EXPECT_EQ(ebp::MakeEBP(testsupport::Files(), kFixtures + "/text/current.bin", kFixtures + "/text/original.bin",
                           folder.Path("made.ebp"), panel, Language::English,
                           folder.Path("missing.json")) ->failure, MakeError(MakeFailure::MetadataReading).failure);
}

} // namespace
