#include "engine/codec/crc32.h"
#include "engine/run/copier_header.h"
#include "engine/hashes/digest.h"
#include "engine/hashes/file_hashes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using hashes::Digest;
using hashes::DigestKind;
using testsupport::Bytes;
using testsupport::TempDir;
using testsupport::WriteFile;

std::span<const unsigned char> BytesOf(std::string_view text)
{
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::string DigestOf(DigestKind kind, std::string_view text, std::size_t pieceSize)
{
    Digest digest(kind);
    for (std::size_t at = 0; at < text.size(); at += pieceSize)
        digest.Update(BytesOf(text.substr(at, pieceSize)));
    const auto bytes = digest.Finish();
    return bytes ? hashes::LowerHex(*bytes) : "failed";
}

struct Vector {
    std::string input;
    std::string md5;
    std::string sha1;
};

// The test suites of RFC 1321 and of FIPS 180, each given whole and in pieces of 1 and 7 bytes.
TEST(Digest, GivesTheKnownVectorsWholeAndInPieces)
{
    const Vector vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"a", "0cc175b9c0f1b6a831c399e269772661", "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b",
         "32d10c7b8cf96570ca04ce37f2a19d84240d3a89"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f",
         "761c457bf73b14d27e9e9265c46f4b4dda11f940"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a", "50abf5706a150990a08b2c5ea40fa0e585554732"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21", "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Vector& vector : vectors) {
        for (const std::size_t pieceSize : {vector.input.size() + 1, std::size_t{1}, std::size_t{7}}) {
            const std::string shown = vector.input.substr(0, 20) + " in pieces of " + std::to_string(pieceSize);
            EXPECT_EQ(DigestOf(DigestKind::Md5, vector.input, pieceSize), vector.md5) << shown;
            EXPECT_EQ(DigestOf(DigestKind::Sha1, vector.input, pieceSize), vector.sha1) << shown;
        }
    }
}

struct HeaderCase {
    std::string_view path;
    std::int64_t size;
    bool headered;
};

TEST(CopierHeader, NeedsTheNameAndTheSizeTogether)
{
    const HeaderCase cases[] = {
        {"game.smc", 1024 * 1024 + 512, true},
        {"game.smc", 1024 * 1024, false},
        {"game.smc", 1024 * 1024 + 511, false},
        {"game.smc", 1024 * 1024 + 513, false},
        {"game.smc", 512, true},
        {"game.smc", 0, false},
        {"GAME.SFC", 1536, true},
        {"folder/game.Swc", 1536, true},
        {"game.fIg", 1536, true},
        {"game.sfc.bak", 1536, false},
        {"game.bin", 1536, false},
        {"gamesmc", 1536, false},
        {"game.smc/rom", 1536, false},
        {".smc", 1536, true},
        {"", 1536, false},
    };
    for (const HeaderCase& c : cases)
        EXPECT_EQ(HasCopierHeader(c.path, c.size), c.headered) << c.path << " of " << c.size << " bytes";
}

struct FileCase {
    std::string name;
    Bytes contents;
    std::string crc32md5sha1;
    std::string withoutHeader; // the same three for the bytes past the header; empty for none
};

std::string Shown(const hashes::Checksums& sums)
{
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08X", sums.crc32);
    return std::string(crc) + " " + sums.md5 + " " + sums.sha1;
}

class FileHashesTest : public ::testing::Test {
protected:
    TempDir dir;
    testsupport::RecordingPanel panel;
};

// A headered file past one piece of reading, so the header's end and the pieces' ends differ.
TEST_F(FileHashesTest, GivesTheWholeFileAndTheFileWithoutItsHeader)
{
    const Bytes image = testsupport::Pattern(2 * 1024 * 1024 + 1024, 3);
    const std::string imageSums = DigestOf(DigestKind::Md5, image, image.size()) + " "
        + DigestOf(DigestKind::Sha1, image, image.size());
    const Bytes headered = Bytes(512, 'H') + image;
    const std::string headeredSums = DigestOf(DigestKind::Md5, headered, headered.size()) + " "
        + DigestOf(DigestKind::Sha1, headered, headered.size());
    char imageCrc[9];
    char headeredCrc[9];
    std::snprintf(imageCrc, sizeof imageCrc, "%08X", codec::Crc32Of(BytesOf(image)));
    std::snprintf(headeredCrc, sizeof headeredCrc, "%08X", codec::Crc32Of(BytesOf(headered)));

    const FileCase cases[] = {
        {"empty.smc", "", "00000000 d41d8cd98f00b204e9800998ecf8427e da39a3ee5e6b4b0d3255bfef95601890afd80709", ""},
        {"digits", "123456789",
         "CBF43926 25f9e794323b453885f5181f1b624d0b f7c3bc1d808e04732adf679965ccc34ca7ae3441", ""},
        {"game.sfc", image, std::string(imageCrc) + " " + imageSums, ""},
        {"game.SMC", headered, std::string(headeredCrc) + " " + headeredSums, std::string(imageCrc) + " " + imageSums},
        {"game.bin", headered, std::string(headeredCrc) + " " + headeredSums, ""},
    };
    for (const FileCase& c : cases) {
        WriteFile(dir.Path(c.name), c.contents);
        hashes::FileHashes found;
        ASSERT_EQ(hashes::HashFile(testsupport::Files(), dir.Path(c.name), hashes::Sums::All, found, panel),
                  std::nullopt) << c.name;
        EXPECT_EQ(found.size, static_cast<std::int64_t>(c.contents.size())) << c.name;
        EXPECT_EQ(Shown(found.whole), c.crc32md5sha1) << c.name;
        EXPECT_EQ(found.withoutHeader ? Shown(*found.withoutHeader) : "", c.withoutHeader) << c.name;
        EXPECT_EQ(panel.Text(), "") << c.name;
    }
}

TEST_F(FileHashesTest, GivesTheCrc32AloneWhenAskedAndFailsOnWhatIsNoFile)
{
    WriteFile(dir.Path("digits"), "123456789");
    hashes::FileHashes found;
    ASSERT_EQ(hashes::HashFile(testsupport::Files(), dir.Path("digits"), hashes::Sums::Crc32Only, found, panel),
              std::nullopt);
    EXPECT_EQ(Shown(found.whole), "CBF43926  ");

    for (const std::string& path : {dir.Path("missing"), dir.Path("")})
        EXPECT_EQ(hashes::HashFile(testsupport::Files(), path, hashes::Sums::All, found, panel),
                  hashes::HashFailure::Opening) << path;
    EXPECT_EQ(panel.Text(), "");
}

} // namespace
