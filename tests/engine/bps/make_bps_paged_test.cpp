// The BPS maker on files read in pages: with budgets small enough that copies cross pages, pages
// are given up and read again and the index samples sparsely, on every kind of change; files that
// end before the length they were opened with; and a pair past 4 GiB made through MakeBPS.
#include "engine/apply_patch.h"
#include "engine/bps/bps_encoder.h"
#include "engine/bps/delta_parser.h"
#include "engine/bps/make_bps.h"
#include "engine/codec/crc32.h"
#include "tests/support/delta_pairs.h"
#include "tests/support/paged_make.h"
#include "tests/support/reference_bps.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

using testsupport::MakePaged;

TEST(MakeBPSPaged, EveryKindOfChangeReadsBackWithinAnyBudget)
{
    const bps::PagedBudget budgets[] = {
        {4 << 10, 10, 2, 2},   // 1 KiB pages, two of each, an index of 1,024 slots: very sparse
        {64 << 10, 12, 8, 3},  // pages of 4 KiB, a denser index
        {8 << 20, 16, 64, 64}, // room for all: as dense as an index held with its files
    };
    const TempDir folder;
    const std::string original = folder.Path("original.bin");
    const std::string current = folder.Path("current.bin");
    for (const auto& pair : testsupport::DeltaPairs()) {
        WriteFile(original, pair.original);
        WriteFile(current, pair.current);
        for (const bps::PagedBudget& budget : budgets) {
            const testsupport::PagedMade made = MakePaged(original, pair.original.size(), current, pair.current.size(), budget);
            const std::string name = pair.name + ", pages of 2^" + std::to_string(budget.pageShift);
            ASSERT_EQ(made.delta.outcome, bps::PagedDelta::Outcome::Done) << name;
            const referencebps::Outcome outcome = referencebps::Apply(pair.original, made.patch);
            EXPECT_EQ(outcome.refusal, referencebps::Refusal::None) << name;
            EXPECT_TRUE(outcome.patched == pair.current) << name;
            EXPECT_LE(made.patch.size(), pair.current.size() + 32) << name;
            EXPECT_FALSE(made.wentBack) << name << ": progress never goes back";
        }
    }
}

// The parse finds copies whatever the budget; only sampling and reach differ.
TEST(MakeBPSPaged, FindsMovedBlocksWithASparseIndex)
{
    std::mt19937 random(5);
    const Bytes base = testsupport::RandomBytes(1 << 20, random);
    Bytes moved;
    for (int block : {7, 2, 5, 0, 3, 6, 1, 4})
        moved += base.substr(block * (1 << 17), 1 << 17);
    const TempDir folder;
    WriteFile(folder.Path("original.bin"), base);
    WriteFile(folder.Path("current.bin"), moved);
    const testsupport::PagedMade made =
        MakePaged(folder.Path("original.bin"), base.size(), folder.Path("current.bin"), moved.size(), {16 << 10, 12, 4, 4});
    ASSERT_EQ(made.delta.outcome, bps::PagedDelta::Outcome::Done);
    EXPECT_TRUE(referencebps::Apply(base, made.patch).patched == moved);
    EXPECT_LT(made.patch.size(), 200u) << "eight copies and the header";
    EXPECT_GT(made.lastDone, base.size()) << "told through the index and on into the target";
}

TEST(MakeBPSPaged, AFileShorterThanItsLengthIsUnreadable)
{
    const TempDir folder;
    WriteFile(folder.Path("original.bin"), Bytes(5000, 'o'));
    WriteFile(folder.Path("current.bin"), Bytes(3000, 'c'));
    struct Case {
        std::uint64_t originalSize, currentSize;
        bps::PagedDelta::Outcome outcome;
    };
    for (const Case& c : {Case{9000, 3000, bps::PagedDelta::Outcome::SourceUnreadable},
                          Case{5000, 7000, bps::PagedDelta::Outcome::TargetUnreadable}}) {
        const testsupport::PagedMade made =
            MakePaged(folder.Path("original.bin"), c.originalSize, folder.Path("current.bin"), c.currentSize, {4 << 10, 10, 2, 2});
        EXPECT_EQ(made.delta.outcome, c.outcome) << c.originalSize << " " << c.currentSize;
    }
}

TEST(MakeBPSPaged, CopiesFromPast4GiBOfASparseOriginal)
{
#ifdef _WIN32
    GTEST_SKIP() << "no sparse files by default on Windows: the test would write 4 GiB";
#else
    constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;
    std::mt19937 random(11);
    const Bytes far = testsupport::RandomBytes(1 << 20, random);
    const TempDir folder;
    const std::string original = folder.Path("original.bin");
    const auto writeSparse = [&](const std::string& path) {
        std::ofstream out(testsupport::PathOf(path), std::ios::binary);
        out.seekp(static_cast<std::streamoff>(k4GiB + 4096));
        out.write(far.data(), static_cast<std::streamsize>(far.size()));
    };
    writeSparse(original);
    // The far stretch first, then new bytes, then zeros the original has plenty of.
    const Bytes current = far + "new bytes" + Bytes(100'000, '\0');
    WriteFile(folder.Path("current.bin"), current);
    testsupport::RecordingPanel panel;
    ASSERT_EQ(testsupport::ShownMessage(
                  MakeBPS(testsupport::Files(), folder.Path("current.bin"), original, folder.Path("patch.bps"), panel,
                          Language::English)),
              "");
    EXPECT_LT(ReadFile(folder.Path("patch.bps")).size(), 100u);

    const std::string target = folder.Path("target.bin");
    writeSparse(target);
    EXPECT_EQ(testsupport::ShownMessage(ApplyPatch(testsupport::Files(), target, folder.Path("patch.bps"), {}, panel,
                                                   Language::English).failure), "");
    EXPECT_TRUE(ReadFile(target) == current);
#endif
}

} // namespace
