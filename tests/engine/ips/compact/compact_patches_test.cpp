// The compact patches of a few fixed pairs, held byte for byte: their sizes and CRC-32s were
// taken from the maker before its layout was taken apart into pieces, so any change in which
// records it chooses, in their order or in their bytes shows here, even one that costs nothing.
#include "engine/codec/crc32.h"
#include "engine/ips/compact/compact_ips_file_maker.h"
#include "engine/ips/compact/compact_layout.h"
#include "engine/ips/ips_format.h"
#include "tests/support/reference_ips.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using ips::compact::CompactIPSFileMaker;
using ips::compact::CompactLayout;
using ips::compact::LayoutLimits;
using ips::compact::RecordSink;
using testsupport::Bytes;

// Generated, never read from a file, and with raw std::mt19937 numbers only: the engine's
// distributions differ between standard libraries, the engine itself does not.
struct Pair {
    Bytes current;
    Bytes original;
};

class Draw {
public:
    explicit Draw(unsigned seed) : random_(seed) {}
    unsigned Below(unsigned n) { return random_() % n; }
    char Byte() { return static_cast<char>(random_() & 0xFF); }
    Bytes Random(std::size_t size)
    {
        Bytes bytes(size, '\0');
        for (char& byte : bytes)
            byte = Byte();
        return bytes;
    }

private:
    std::mt19937 random_;
};

// A byte that differs from the one given.
char Other(char byte, Draw& draw)
{
    return static_cast<char>(static_cast<unsigned char>(byte) ^ (1 + draw.Below(255)));
}

Pair Dense()
{
    Draw draw(11);
    Pair pair{{}, draw.Random(300'000)};
    pair.current = pair.original;
    for (char& byte : pair.current) {
        if (draw.Below(2) == 0)
            byte = Other(byte, draw);
    }
    return pair;
}

// Lone bytes and short stretches far apart, with a current file longer than the original.
Pair Sparse()
{
    Draw draw(12);
    Pair pair{{}, draw.Random(400'000)};
    pair.current = pair.original + draw.Random(3'000);
    for (std::size_t at = draw.Below(900); at < pair.original.size(); at += 200 + draw.Below(1'600)) {
        for (std::size_t k = 0, n = 1 + draw.Below(draw.Below(4) == 0 ? 12 : 2); k < n && at + k < pair.original.size(); ++k)
            pair.current[at + k] = Other(pair.current[at + k], draw);
    }
    return pair;
}

// Stretches of one value, some long, some of a few bytes, written over random bytes, and a
// current file shorter than the original.
Pair Runs()
{
    Draw draw(13);
    Pair pair{{}, draw.Random(500'000)};
    pair.current = pair.original.substr(0, 470'000);
    for (std::size_t at = 0; at < pair.current.size(); at += 1 + draw.Below(700)) {
        const std::size_t length = draw.Below(5) == 0 ? 100 + draw.Below(3'000) : 1 + draw.Below(9);
        const std::size_t end = std::min(pair.current.size(), at + length);
        std::fill(pair.current.begin() + static_cast<std::ptrdiff_t>(at), pair.current.begin() + static_cast<std::ptrdiff_t>(end),
                  draw.Below(3) == 0 ? '\0' : draw.Byte());
        at = end;
    }
    return pair;
}

// Long stretches of one value with stretches of others and lone bytes on top of them, and
// values that come back between them: where records on top of run-length records pay.
Pair RunsOnRuns()
{
    Draw draw(14);
    Pair pair{{}, draw.Random(600'000)};
    pair.current.reserve(pair.original.size());
    const char values[] = {'\0', '\xFF', 'v', 'w'};
    while (pair.current.size() < pair.original.size()) {
        const char under = values[draw.Below(4)];
        Bytes stretch(200 + draw.Below(draw.Below(4) == 0 ? 70'000 : 4'000), under);
        for (std::size_t at = draw.Below(50); at < stretch.size(); at += 3 + draw.Below(120)) {
            const char top = draw.Below(3) == 0 ? draw.Byte() : values[draw.Below(4)];
            const std::size_t length = draw.Below(3) == 0 ? 1 : 2 + draw.Below(30);
            for (std::size_t k = 0; k < length && at + k < stretch.size(); ++k)
                stretch[at + k] = draw.Below(8) == 0 ? under : top;
            at += length;
        }
        pair.current += stretch;
    }
    pair.current.resize(pair.original.size());
    // Some of it already as it should be, so that records must bridge or stop.
    for (std::size_t at = 0; at < pair.original.size(); at += 1 + draw.Below(40))
        pair.original[at] = pair.current[at];
    return pair;
}

// What real files hold: padding of zeros and of 0xFF, text, code-like bytes, tables of rising
// numbers; edited the way a new build or a translation edits them: words replaced, a stretch
// moved by a few bytes, padding filled, a table renumbered.
Pair RealFileLike()
{
    Draw draw(15);
    Bytes original;
    const char* const words[] = {"the ", "patch ", "record ", "offset ", "value ", "file ", "run ", "of "};
    while (original.size() < 800'000) {
        const std::size_t length = 500 + draw.Below(20'000);
        switch (draw.Below(5)) {
        case 0: original.append(length, '\0'); break;
        case 1: original.append(length, '\xFF'); break;
        case 2:
            for (const std::size_t end = original.size() + length; original.size() < end;)
                original += words[draw.Below(8)];
            break;
        case 3:
            for (std::size_t k = 0; k < length; ++k)
                original += static_cast<char>(draw.Below(4) == 0 ? draw.Byte() : "\x48\x89\xE5\x8B\x45\x0F\xC3\x00"[draw.Below(8)]);
            break;
        default:
            for (std::uint32_t k = 0, n = draw.Below(1'000'000); k < length / 4; ++k, n += 1 + draw.Below(16)) {
                for (int b = 0; b < 4; ++b)
                    original += static_cast<char>(n >> (8 * b) & 0xFF);
            }
        }
    }
    Bytes current = original;
    for (std::size_t at = draw.Below(3'000); at + 40'000 < current.size(); at += 2'000 + draw.Below(30'000)) {
        const std::size_t length = 1 + draw.Below(draw.Below(3) == 0 ? 3'000 : 12);
        switch (draw.Below(4)) {
        case 0: // a stretch moved a few bytes on
            current.replace(at + 1 + draw.Below(4), length, original, at, length);
            break;
        case 1: // filled
            std::fill_n(current.begin() + static_cast<std::ptrdiff_t>(at), length, draw.Below(2) == 0 ? '\0' : '\xFF');
            break;
        case 2: // renumbered
            for (std::size_t k = 0; k < length; k += 4)
                ++current[at + k];
            break;
        default:
            current.replace(at, length, draw.Random(length));
        }
    }
    return {current, original};
}

// Changes two and four bytes apart, alternately, past 1 MiB: the search between one record and
// many stays open over the whole ring, which cuts every record at one place.
Pair RingCut()
{
    Draw draw(16);
    Pair pair{{}, draw.Random(1'600'000)};
    pair.current = pair.original;
    for (std::size_t i = 0; i < pair.current.size(); ++i) {
        if (i % 7 == 0 || i % 7 == 3)
            pair.current[i] = Other(pair.current[i], draw);
    }
    return pair;
}

// Dense changes and runs on top of runs around the offset no record may start at.
Pair AroundEof()
{
    Draw draw(17);
    const std::size_t eof = static_cast<std::size_t>(ips::kEofOffset);
    Pair pair{{}, Bytes(eof + 70'000, '\x11')};
    pair.current = pair.original;
    for (std::size_t i = eof - 300; i < eof + 300; ++i) {
        if (draw.Below(3) != 0)
            pair.current[i] = draw.Byte();
    }
    std::fill_n(pair.current.begin() + static_cast<std::ptrdiff_t>(eof - 2'000), 1'200, 'v');
    std::fill_n(pair.current.begin() + static_cast<std::ptrdiff_t>(eof - 1'500), 40, 'w');
    std::fill_n(pair.current.begin() + static_cast<std::ptrdiff_t>(eof + 400), 66'000, 'v');
    for (std::size_t at = eof + 500; at < eof + 60'000; at += 100 + draw.Below(900))
        std::fill_n(pair.current.begin() + static_cast<std::ptrdiff_t>(at), 1 + draw.Below(12), draw.Below(2) == 0 ? 'w' : draw.Byte());
    pair.current[eof] = 'e';
    return pair;
}

// The patch as make hands the pair over: in pieces of 250,000 bytes unless told otherwise.
Bytes CompactPatch(const Pair& pair, const std::vector<std::size_t>& pieces)
{
    const testsupport::TempDir folder;
    const std::string path = folder.Path("compact.ips");
    {
        CompactIPSFileMaker maker(testsupport::Files(), path);
        EXPECT_FALSE(maker.StartFailure());
        const auto* current = reinterpret_cast<const unsigned char*>(pair.current.data());
        const auto* original = reinterpret_cast<const unsigned char*>(pair.original.data());
        for (std::size_t at = 0, turn = 0; at < pair.current.size(); ++turn) {
            const std::size_t count = std::min(pieces[turn % pieces.size()], pair.current.size() - at);
            const std::size_t originalCount = at < pair.original.size() ? std::min(count, pair.original.size() - at) : 0;
            maker.AddChunk(current + at, static_cast<std::int64_t>(count), original + std::min(at, pair.original.size()),
                           static_cast<std::int64_t>(originalCount));
            at += count;
        }
        const auto currentLength = static_cast<std::int64_t>(pair.current.size());
        const auto originalLength = static_cast<std::int64_t>(pair.original.size());
        EXPECT_TRUE(maker.End(ips::FooterFor(currentLength, originalLength)));
    }
    return testsupport::ReadFile(path);
}

TEST(CompactPatchesTest, ComeOutByteForByteAsBefore)
{
    const struct {
        const char* name;
        std::function<Pair()> pair;
        std::vector<std::size_t> pieces;
        std::size_t size;
        std::uint32_t crc32;
    } cases[] = {
        {"dense changes", Dense, {250'000}, 295'084, 0x1842EDC4},
        {"sparse changes", Sparse, {250'000}, 6'123, 0xCCBB2BE9},
        {"runs, in odd pieces", Runs, {4'099, 70'001}, 5'321, 0x6739165A},
        {"runs on runs", RunsOnRuns, {250'000}, 87'675, 0xA5251CE7},
        {"a real file's mix", RealFileLike, {250'000}, 26'041, 0x7073452E},
        {"past 1 MiB, cut by the ring", RingCut, {250'000}, 1'600'062, 0xADFE636A},
        {"around the EOF offset", AroundEof, {250'000}, 1'569, 0xC4530742},
    };
    for (const auto& c : cases) {
        const Pair pair = c.pair();
        const Bytes patch = CompactPatch(pair, c.pieces);
        EXPECT_EQ(referenceips::Apply(pair.original, patch).patched, pair.current) << c.name;
        const std::uint32_t crc32 = codec::Crc32Of(std::span(reinterpret_cast<const unsigned char*>(patch.data()), patch.size()));
        char shown[64];
        std::snprintf(shown, sizeof shown, "%zu, 0x%08X", patch.size(), crc32);
        EXPECT_EQ(patch.size(), c.size) << c.name << ": " << shown;
        EXPECT_EQ(crc32, c.crc32) << c.name << ": " << shown;
    }
}

// The pair above stays one whose search the ring cuts, or the case would hold nothing of it.
TEST(CompactPatchesTest, TheRingCutsTheLongPair)
{
    struct : RecordSink {
        void DataRecord(std::int64_t, std::span<const unsigned char>, std::span<const unsigned char>) override {}
        void RunRecord(std::int64_t, std::int64_t, unsigned char) override {}
    } sink;
    const Pair pair = RingCut();
    const auto feed = [&](const LayoutLimits& limits) {
        CompactLayout layout(sink, limits);
        const auto count = static_cast<std::int64_t>(pair.current.size());
        layout.Feed(reinterpret_cast<const unsigned char*>(pair.current.data()), count,
                    reinterpret_cast<const unsigned char*>(pair.original.data()), count);
        layout.Finish();
        return layout.ForcedCuts();
    };
    EXPECT_GT(feed({}), 0);
    LayoutLimits wide;
    wide.window *= 4;
    EXPECT_EQ(feed(wide), 0);
}

} // namespace
