// BPS and UPS patches on files larger than one buffer of the engine's: past 16 MiB, with copies
// that reach back beyond the bytes still buffered and overlap what they write, held against the
// reference readings; and offsets past 4 GiB in a sparse file, whose holes stay holes.
#include "engine/apply_patch.h"
#include "engine/codec/crc32.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/reference_bps.h"
#include "tests/support/reference_ups.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::BpsPatch;
using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::UpsPatch;
using testsupport::WriteFile;

constexpr std::size_t kMiB = 1 << 20;

TEST(LargeChecksummedPatches, BpsPast16MiBWithFarAndOverlappingCopies)
{
    std::mt19937 random(7);
    const Bytes source = testsupport::RandomBytes(20 * kMiB, random);
    BpsPatch patch(source, "");
    patch.sizes(source.size(), 17 * kMiB + 13)
        .sourceRead(5 * kMiB)
        .targetRead("three")
        .targetCopy(5 * kMiB, 3 * kMiB + 7)      // a run of "three" overlapping itself
        .sourceCopy(15 * kMiB, 3 * kMiB)          // from far into the source
        .targetCopy(-(8 * kMiB + 5), 6 * kMiB)    // back to the start, long written out
        .sourceCopy(-static_cast<std::int64_t>(18 * kMiB), 1);
    // The target is what the reference makes of the actions; its CRC-32 then goes in the patch.
    const Bytes target = referencebps::Apply(source, patch.bytes(), true).patched;
    ASSERT_EQ(target.size(), 17 * kMiB + 13);
    patch.crcs(referencecrc::Crc32(source), referencecrc::Crc32(target));
    ASSERT_EQ(referencebps::Apply(source, patch.bytes()).patched, target);

    const testsupport::TempDir folder;
    WriteFile(folder.Path("target.bin"), source);
    WriteFile(folder.Path("patch.bps"), patch.bytes());
    testsupport::RecordingPanel panel;
    const ApplyOutcome outcome =
        ApplyPatch(testsupport::Files(), folder.Path("target.bin"), folder.Path("patch.bps"), {}, panel,
                   Language::English);
    EXPECT_EQ(testsupport::ShownMessage(outcome.failure), "");
    EXPECT_TRUE(ReadFile(folder.Path("target.bin")) == target);
    EXPECT_EQ(panel.Text(), "");
    EXPECT_GT(std::count(panel.events.begin(), panel.events.end(), std::string(testsupport::RecordingPanel::kProcessed)), 16)
        << "the window handles its events at every megabyte written";
}

TEST(LargeChecksummedPatches, UpsPast16MiBBothWays)
{
    std::mt19937 random(8);
    const Bytes input = testsupport::RandomBytes(17 * kMiB, random);
    Bytes output = input;
    for (std::size_t i = 0; i < output.size(); i += 4099)
        output[i] = static_cast<char>(output[i] ^ 0x5A);
    output += testsupport::RandomBytes(kMiB + 3, random);
    const Bytes patch = UpsPatch::Between(input, output).bytes();
    ASSERT_EQ(referenceups::Apply(input, patch).patched, output);

    const testsupport::TempDir folder;
    WriteFile(folder.Path("file.bin"), input);
    WriteFile(folder.Path("patch.ups"), patch);
    testsupport::RecordingPanel panel;
    EXPECT_EQ(testsupport::ShownMessage(
                  ApplyPatch(testsupport::Files(), folder.Path("file.bin"), folder.Path("patch.ups"), {}, panel,
                             Language::English).failure),
              "");
    EXPECT_TRUE(ReadFile(folder.Path("file.bin")) == output);
    const ApplyOutcome back =
        ApplyPatch(testsupport::Files(), folder.Path("file.bin"), folder.Path("patch.ups"), {.reverse = true}, panel,
                   Language::English);
    EXPECT_EQ(testsupport::ShownMessage(back.failure), "");
    EXPECT_TRUE(back.reversed);
    EXPECT_TRUE(ReadFile(folder.Path("file.bin")) == input);
}

#ifndef _WIN32
// The CRC-32 of count zero bytes, joined from those of a megabyte doubled: reading 4 GiB to learn
// it would cost more than the test.
std::uint32_t Crc32OfZeros(std::uint64_t count)
{
    std::uint32_t crc = 0;
    std::uint32_t power = codec::Crc32Of(std::vector<unsigned char>(kMiB, 0));
    for (std::uint64_t megabytes = count / kMiB, length = kMiB; megabytes > 0; megabytes /= 2, length *= 2) {
        if (megabytes & 1)
            crc = codec::Crc32Combine(crc, power, length);
        power = codec::Crc32Combine(power, power, length);
    }
    return codec::Crc32Combine(crc, codec::Crc32Of(std::vector<unsigned char>(count % kMiB, 0)), count % kMiB);
}

std::uint32_t Crc32Then(std::uint32_t crc, const Bytes& bytes)
{
    return codec::Crc32Combine(crc, referencecrc::Crc32(bytes), bytes.size());
}
#endif

// A patch of a few bytes may ask for a result of 2^50 or 2^62 bytes, of zeros that would stay
// holes or of a byte repeated: refused before a byte is written, the file as it was and nothing
// left beside it.
TEST(LargeChecksummedPatches, AResultLargerThanTheDiskHoldsIsRefusedAtOnce)
{
    const Bytes source = "ABCDEFGH";
    struct Case {
        const char* what;
        Bytes patch;
    };
    const std::vector<Case> cases = {
        {"BPS, 2^62 zeros", BpsPatch(source, "").sizes(8, 1ULL << 62).targetRead(Bytes(1, '\0'))
                                .targetCopy(0, (1ULL << 62) - 1).bytes()},
        {"BPS, 2^50 of one byte", BpsPatch(source, "").sizes(8, 1ULL << 50).targetRead("x")
                                      .targetCopy(0, (1ULL << 50) - 1).bytes()},
        {"UPS, 2^62 bytes", UpsPatch(source, "").sizes(8, 1ULL << 62).hunk((1ULL << 62) - 2, "x").bytes()},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const std::string target = dir.Path("file.bin");
        const std::string patch = dir.Path("bomb.patch");
        WriteFile(target, source);
        WriteFile(patch, c.patch);
        testsupport::RecordingPanel panel;
        const std::string full = "Target file writing error\nThere is no space left on the disk";
        EXPECT_EQ(MessageOf(CheckPatch(testsupport::Files(), target, patch, panel, Language::English),
                            Language::English), full) << c.what;
        EXPECT_EQ(MessageOf(ApplyPatch(testsupport::Files(), target, patch, {}, panel, Language::English),
                            Language::English), full)
            << c.what;
        EXPECT_EQ(ReadFile(target), source) << c.what;
        EXPECT_EQ(testsupport::NamesIn(dir), (std::vector<std::string>{"bomb.patch", "file.bin"})) << c.what;
    }
}

TEST(LargeChecksummedPatches, BpsOffsetsPast4GiBInASparseFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "no sparse files by default on Windows: the test would write 4 GiB";
#else
    constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;
    const Bytes tail = "tail of the source";
    const testsupport::TempDir folder;
    const std::string target = folder.Path("target.bin");
    {
        std::ofstream out(testsupport::PathOf(target), std::ios::binary);
        out.seekp(static_cast<std::streamoff>(k4GiB + 100));
        out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    }
    const std::uint64_t sourceSize = k4GiB + 100 + tail.size();
    const std::uint32_t sourceCrc = Crc32Then(Crc32OfZeros(k4GiB + 100), tail);
    // All of the source, then "NEW!" and the tail's first four bytes, then "NEW!" again.
    const std::uint32_t targetCrc = Crc32Then(Crc32OfZeros(k4GiB + 100), tail + "NEW!tailNEW!");
    const Bytes patch = BpsPatch("", "")
                            .sizes(sourceSize, sourceSize + 12)
                            .crcs(sourceCrc, targetCrc)
                            .sourceRead(sourceSize)
                            .targetRead("NEW!")
                            .sourceCopy(static_cast<std::int64_t>(k4GiB + 100), 4)
                            .targetCopy(static_cast<std::int64_t>(sourceSize), 4)
                            .bytes();
    WriteFile(folder.Path("patch.bps"), patch);
    testsupport::RecordingPanel panel;
    EXPECT_EQ(testsupport::ShownMessage(ApplyPatch(testsupport::Files(), target, folder.Path("patch.bps"), {}, panel,
                                                   Language::English).failure), "");

    EXPECT_EQ(std::filesystem::file_size(testsupport::PathOf(target)), sourceSize + 12);
    std::ifstream in(testsupport::PathOf(target), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(k4GiB + 100));
    Bytes end(tail.size() + 12, '\0');
    in.read(end.data(), static_cast<std::streamsize>(end.size()));
    EXPECT_EQ(end, tail + "NEW!tailNEW!");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_LT(status.st_blocks * 512, 64 << 20) << "the zeros of the source stay holes in the result";
#endif
}

} // namespace
