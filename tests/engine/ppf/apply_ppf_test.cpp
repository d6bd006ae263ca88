// Applying PPF patches: every PPF patch among the peer fixtures, a table of hand-built patches of
// every version held against the reference reading (tests/support/reference_ppf.h), and damage
// at every byte. Each run also shows what a check decides and what a refusal leaves.
#include "engine/ppf/ppf_texts.h"
#include "tests/engine/ppf/ppf_cases.h"
#include "tests/support/ppf_patches.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ppftest::FailureFor;
using ppftest::FailureOf;
using ppftest::Scene;
using testsupport::Bytes;
using testsupport::RunOptions;
using testsupport::PpfPatch;
using testsupport::ReadFile;
using testsupport::RunPpf;

const std::filesystem::path kPeers = TORVEX2_PEER_PATCHES;

Bytes Peer(const std::string& folder, const char* name)
{
    return ReadFile(testsupport::Utf8(kPeers / folder / name));
}

// Picks the folders that hold a maker-b.ppf and skips the rest. The directory is listed in no
// fixed order, so the names are sorted to keep runs alike.
std::vector<std::string> PeerCasesWithPpf()
{
    std::vector<std::string> cases;
    for (const auto& entry : std::filesystem::directory_iterator(kPeers))
        if (std::filesystem::exists(entry.path() / "maker-b.ppf"))
            cases.push_back(entry.path().filename().string());
    std::sort(cases.begin(), cases.end());
    return cases;
}

TEST(ApplyPpf, EveryPeerPatchTurnsTheOriginalIntoTheCurrentAndTellsTheCurrentAsPatched)
{
    const std::vector<std::string> cases = PeerCasesWithPpf();
    // Pins the number of cases, since with an empty list the loop would pass without testing
    // anything.
    ASSERT_EQ(cases.size(), 8u);
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        const Bytes original = Peer(name, "original.bin");
        const Bytes current = Peer(name, "current.bin");
        const Bytes patch = Peer(name, "maker-b.ppf");
        Scene scene(original, patch);
        // The check runs first, while the target still holds the original. It may call the file
        // already patched only where the case's original and current are equal.
        const auto checked = RunPpf(scene.target, scene.patch, {.checkOnly = true});
        EXPECT_EQ(FailureOf(checked.failure), std::nullopt);
        EXPECT_EQ(checked.verdict.alreadyPatched, original == current);
        const auto applied = RunPpf(scene.target, scene.patch);
        ASSERT_EQ(FailureOf(applied.failure), std::nullopt) << testsupport::ShownMessage(applied.failure);
        EXPECT_TRUE(ReadFile(scene.target) == current) << "byte for byte";
        // Nothing but the scene's own files may remain, so a leftover working file fails here.
        EXPECT_EQ(scene.Names(), Scene::Alone());

        // A second run meets the finished result, which must count as success and be recognised
        // rather than refused.
        const auto again = RunPpf(scene.target, scene.patch);
        EXPECT_EQ(FailureOf(again.failure), std::nullopt);
        EXPECT_TRUE(again.verdict.alreadyPatched);
        // Turning back needs the old bytes stored in the patch, so it is refused here. Where
        // original and current are equal, no failure is expected.
        const auto back = RunPpf(scene.target, scene.patch, {.reverseAsked = true});
        EXPECT_EQ(FailureOf(back.failure), original == current ? std::nullopt : std::optional(ApplyFailure::CannotTurnBack))
            << "these patches carry no undo data";
        EXPECT_TRUE(ReadFile(scene.target) == current);
    }
}

// One row of the table: a file, a patch and options, with the outcome they must give. An unset
// failure means the run succeeds.
struct Case {
    const char* name;
    Bytes file;
    Bytes patch;
    RunOptions options;
    std::optional<ApplyFailure> failure;
    Bytes result; // when not refused
    // Null where the row doesn't pin the explaining text. Otherwise it points to one of the ppf
    // text constants, which outlive the table.
    const Text* detail = nullptr;
};

// A file long enough for a validation block at 0x9320, and one at 0x80A0.
const Bytes kImage = testsupport::Pattern(0x9320 + 1024 + 100);
// Cut from kImage, which has to be defined above it, because globals of one source file are
// initialised in order. 0x9320 is 37,664, so the block ends at 38,688, 100 bytes before the end of
// the image.
const Bytes kBinBlock = kImage.substr(0x9320, 1024);
// The place looked at for image type 1, while type 0 uses 0x9320. Giving this block with type 0
// therefore makes the check fail.
const Bytes kGiBlock = kImage.substr(0x80A0, 1024);

// Writes bytes over the file at the given offset instead of inserting them, and works on a copy,
// so kImage stays whole.
Bytes With(Bytes file, std::size_t at, const Bytes& bytes)
{
    // A write past the end first fills the gap with zeros: "Z" at 5 in "abc" gives "abc", two
    // zeros and "Z", six bytes in all.
    if (file.size() < at + bytes.size())
        file.resize(at + bytes.size(), '\0');
    return file.replace(at, bytes.size(), bytes);
}

std::vector<Case> Cases()
{
    const Bytes small = "0123456789";
    // One byte inside the block changes and the length stays, so the size check passes and only
    // the block check can fail.
    const Bytes otherBlock = With(kImage, 0x9320 + 5, "!");
    // Two records with undo data: the first replaces offsets 2 and 3, the second starts at the
    // last byte, 9, and runs on to 11.
    const Bytes undoPatch = PpfPatch::Three(true).record(2, "ab", "23").record(9, "XYZ", "9\0\0").bytes();
    // Run on this result, the same patch leaves it alone, or turns it back when asked. Turning
    // back restores the bytes but doesn't shorten the file, so two zeros stay at the end.
    const Bytes undone = "01ab45678XYZ"; // its result, grown by two bytes
    using ppf::kBlockDiffers, ppf::kBlockPastEnd, ppf::kSizeDiffers, ppf::kRecordCut, ppf::kVersionByteWrong,
        ppf::kFlagWrong, ppf::kImageTypeUnknown, ppf::kDizCut, ppf::kHeaderCut, ppf::kNotPpf, ppf::kRecordTooFar;
    // Records apply in patch order: "0123456789" becomes "0123wxyz89", then "01abwxyz89", then
    // "01abwQyz89". With overlapping undo, "abc" becomes "XYc" and "XZc", and must return to "abc"
    // rather than stop at the "Y" that the second record saved. The cuts at 63 and 74 each take
    // the last byte of a record, out of 64 and 75. An offset of 2^64 - 2 with two bytes would end
    // at 2^64, which no 64-bit number holds.
    return {
        {"1.0: records in place", small, PpfPatch::One("hack").record(1, "AB").record(8, "Z").bytes(), {}, std::nullopt, "0AB34567Z9"},
        {"1.0: out of order and overlapping, the later wins", small, PpfPatch::One().record(4, "wxyz").record(2, "ab").record(5, "Q").bytes(), {}, std::nullopt, "01abwQyz89"},
        {"1.0: past the end, zeros in the gap", small, PpfPatch::One().record(12, "E").bytes(), {}, std::nullopt, small + Bytes("\0\0E", 3)},
        {"1.0: an empty record", small, PpfPatch::One().record(3, "").record(0, "x").bytes(), {}, std::nullopt, "x123456789"},
        {"2.0: size and block right", kImage, PpfPatch::Two(kImage.size(), kBinBlock).record(7, "seven").bytes(), {}, std::nullopt, With(kImage, 7, "seven")},
        {"2.0: with a DIZ", kImage, PpfPatch::Two(kImage.size(), kBinBlock).record(7, "s").diz("hello\r\nthere").bytes(), {}, std::nullopt, With(kImage, 7, "s")},
        {"2.0: size wrong", kImage, PpfPatch::Two(kImage.size() + 1, kBinBlock).record(7, "s").bytes(), {}, ApplyFailure::WrongFileBecause, "", &kSizeDiffers},
        {"2.0: block wrong", otherBlock, PpfPatch::Two(kImage.size(), kBinBlock).record(7, "s").bytes(), {}, ApplyFailure::WrongFileBecause, "", &kBlockDiffers},
        {"2.0: both wrong, ignored", otherBlock + "x", PpfPatch::Two(kImage.size(), kBinBlock).record(7, "s").bytes(), {.ignoreChecksums = true}, std::nullopt, With(otherBlock + "x", 7, "s")},
        {"2.0: the file ends before the block", small, PpfPatch::Two(10, kBinBlock).record(7, "s").bytes(), {}, ApplyFailure::WrongFileBecause, "", &kBlockPastEnd},
        {"3.0: BIN block right", kImage, PpfPatch::Three(false, kBinBlock).record(0x9320, "in the block").bytes(), {}, std::nullopt, With(kImage, 0x9320, "in the block")},
        {"3.0: GI block right", kImage, PpfPatch::Three(false, kGiBlock, 1).record(1, "g").bytes(), {}, std::nullopt, With(kImage, 1, "g")},
        {"3.0: GI block looked for at 0x9320 is wrong", kImage, PpfPatch::Three(false, kGiBlock, 0).record(1, "g").bytes(), {}, ApplyFailure::WrongFileBecause, "", &kBlockDiffers},
        {"3.0: with undo, forward", small, undoPatch, {}, std::nullopt, undone},
        {"3.0: with undo, forward even when turning back is asked", small, undoPatch, {.reverseAsked = true}, std::nullopt, undone},
        {"3.0: the result, left alone", undone, undoPatch, {}, std::nullopt, undone},
        {"3.0: the result, turned back (its length kept)", undone, undoPatch, {.reverseAsked = true}, std::nullopt, small + Bytes("\0\0", 2)},
        {"3.0: overlapping undo, the first record's wins", "abc", PpfPatch::Three(true).record(0, "XY", "ab").record(1, "Z", "Y").bytes(), {.reverseAsked = false}, std::nullopt, "XZc"},
        {"3.0: overlapping undo, turned back", "XZc", PpfPatch::Three(true).record(0, "XY", "ab").record(1, "Z", "Y").bytes(), {.reverseAsked = true}, std::nullopt, "abc"},
        {"3.0: the result without undo data", "01ab456789", PpfPatch::Three(false).record(2, "ab").bytes(), {.reverseAsked = true}, ApplyFailure::CannotTurnBack, ""},
        {"3.0: a block the result no longer matches is still the result", With(kImage, 0x9320, "Q"), PpfPatch::Three(false, kBinBlock).record(0x9320, "Q").bytes(), {}, std::nullopt, With(kImage, 0x9320, "Q")},
        {"3.0: a DIZ whose length is wrong is found by its marks", small, PpfPatch::Three(false).record(0, "d").diz("text", 3000).bytes(), {}, std::nullopt, "d123456789"},
        {"3.0: offset past any file", small, PpfPatch::Three(false).record(~std::uint64_t{0} - 1, "ab").bytes(), {}, ApplyFailure::PatchDamaged, "", &kRecordTooFar},

        {"nothing but the magic", small, "PPF30", {}, ApplyFailure::PatchDamaged, "", &kHeaderCut},
        {"no PPF magic", small, "PPF40" + Bytes(60, '\0'), {}, ApplyFailure::PatchDamaged, "", &kNotPpf},
        {"version byte", small, "PPF20" + Bytes(1, '\2') + Bytes(1100, '\0'), {}, ApplyFailure::PatchDamaged, "", &kVersionByteWrong},
        {"2.0 cut inside its block", small, PpfPatch::Two(10, kBinBlock).bytes().substr(0, 500), {}, ApplyFailure::PatchDamaged, "", &kHeaderCut},
        {"3.0 image type 2", small, PpfPatch::Three(false, "", 2).bytes(), {}, ApplyFailure::PatchUnsupported, "", &kImageTypeUnknown},
        {"3.0 undo flag 2", small, With(PpfPatch::Three(false).bytes(), 58, "\x02"), {}, ApplyFailure::PatchDamaged, "", &kFlagWrong},
        {"a record cut in its offset", small, PpfPatch::One().record(1, "A").raw("\x01\x02").bytes(), {}, ApplyFailure::PatchDamaged, "", &kRecordCut},
        {"a record cut in its data", small, PpfPatch::One().record(1, "ABC").bytes().substr(0, 63), {}, ApplyFailure::PatchDamaged, "", &kRecordCut},
        {"a record cut in its undo bytes", small, PpfPatch::Three(true).record(1, "ABC", "123").bytes().substr(0, 74), {}, ApplyFailure::PatchDamaged, "", &kRecordCut},
        {"a DIZ end mark with no start mark", small, PpfPatch::Three(false).record(0, "d").raw("@END_FILE_ID.DIZ\x04").raw(Bytes(1, '\0')).bytes(), {}, ApplyFailure::PatchDamaged, "", &kDizCut},
    };
}

// Three sides have to agree: the row, the reference reading and the engine. The first two are
// compared before the engine runs, so a mistake in the table isn't taken for one in the engine.
TEST(ApplyPpf, EachPatchOfTheTableGivesTheReferenceOutcome)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const referenceppf::Outcome expected = referenceppf::Apply(c.file, c.patch, c.options.reverseAsked, c.options.ignoreChecksums);
        ASSERT_EQ(FailureFor(expected.refusal), c.failure) << "the reference reading disagrees with the table";
        // The result is compared only for rows that succeed, since refused rows leave it empty.
        ASSERT_TRUE(c.failure || expected.patched == c.result) << "the reference reading disagrees with the table";

        Scene scene(c.file, c.patch);
        RunOptions check = c.options;
        check.checkOnly = true;
        // The check has to come before the applying run, which changes the file it looks at. Both
        // must reach the same failure and direction.
        const auto checked = RunPpf(scene.target, scene.patch, check);
        const auto applied = RunPpf(scene.target, scene.patch, c.options);
        EXPECT_EQ(FailureOf(checked.failure), c.failure);
        EXPECT_EQ(FailureOf(applied.failure), c.failure) << testsupport::ShownMessage(applied.failure);
        // The second condition keeps an unexpected success from reading an empty failure. That
        // mismatch has already been reported above.
        if (c.detail && applied.failure) {
            EXPECT_EQ(applied.failure->detail, *c.detail);
        }
        EXPECT_EQ(applied.verdict.alreadyPatched, expected.alreadyPatched);
        EXPECT_EQ(applied.verdict.reversed, expected.reversed);
        EXPECT_EQ(checked.verdict.reversed, expected.reversed);
        // A refused run must leave the very bytes it was given, and that holds for both the check
        // and the applying run before it.
        EXPECT_TRUE(ReadFile(scene.target) == (c.failure ? c.file : c.result));
        EXPECT_EQ(scene.Names(), Scene::Alone());
    }
}

TEST(ApplyPpf, WrongFileMessagesSayWhichCheckFailedInBothLanguages)
{
    // The patch asks for 1000 bytes and the image has 38,788. Its block is right, so the size is
    // the one check that fails, and the message must name the size the patch wants.
    Scene scene(kImage, PpfPatch::Two(1000, kBinBlock).record(7, "s").bytes());
    const auto applied = RunPpf(scene.target, scene.patch);
    // Stops the test here if there is no failure, because the lines below read it.
    ASSERT_TRUE(applied.failure);
    EXPECT_EQ(MessageOf(*applied.failure, Language::English), "This patch is for another file: it is for a file of 1000 bytes");
    EXPECT_EQ(MessageOf(*applied.failure, Language::Thai), "ตัวแพตช์นี้ใช้กับแฟ้มอื่น: ต้องการแฟ้มขนาด 1000 ไบต์");
}

// Every byte of a patch of each version set to two other values, and the patch cut at every
// length: each run is refused as the reference refuses it or gives its bytes, and a refusal
// leaves the file as it was. Results too large to build are only checked.
TEST(ApplyPpf, DamageAtEveryByteIsRefusedOrHarmless)
{
    // 38,728 bytes: the block at 0x9320 fits with 40 bytes after it, so the undamaged patches pass
    // their block check.
    const Bytes file = testsupport::Pattern(0x9320 + 1024 + 40, 7);
    const Bytes block = file.substr(0x9320, 1024);
    // One patch for each version: without a block, with size and block, and with block and undo
    // data. The last one also writes "zz" at the end of the file, so growth is covered too.
    const Bytes patches[] = {
        PpfPatch::One("one").record(3, "abc").record(40, "de").bytes(),
        PpfPatch::Two(file.size(), block).record(3, "abc").diz("hi").bytes(),
        PpfPatch::Three(true, block).record(3, "abc", file.substr(3, 3)).record(file.size(), "zz").diz("hi").bytes(),
    };
    // Also printed by the assertions below, where it tells which damaged patch failed.
    int runs = 0;
    for (const Bytes& base : patches) {
        std::vector<Bytes> damaged;
        for (std::size_t i = 0; i < base.size(); ++i) {
            // In the 2.0 and 3.0 patches the block fills offsets 60 to 1083. Of these only
            // multiples of 97 are kept, 97 to 1067, eleven positions. The skip leaves out the cut
            // at that length as well as both changed bytes.
            if (i >= 60 && i < 60 + 1024 && i % 97 != 0)
                continue; // the block's bytes are alike: a few of them stand for all
            // One flips the lowest bit and the other the highest, so the byte always changes, once
            // slightly and once by 128. In an offset field that can move a record by one byte or
            // very far.
            for (const char delta : {'\x01', '\x80'}) {
                Bytes patch = base;
                patch[i] = static_cast<char>(patch[i] ^ delta);
                damaged.push_back(patch);
            }
            // Keeps the bytes before i, so the cuts begin with an empty patch and stop one byte
            // short of the whole.
            damaged.push_back(base.substr(0, i));
        }
        for (const Bytes& patch : damaged) {
            // Damage in a place such as the description may leave a patch that still applies, so
            // the reference decides for each one whether a refusal or a result is due.
            const referenceppf::Outcome expected = referenceppf::Apply(file, patch);
            // A refused patch builds nothing and counts as buildable, which also keeps Parse to
            // patches the reference accepts. For the others the length matters: flipping the top
            // bit of the 1.0 offset 3 gives 2,147,483,651, a file of about 2 GiB.
            const bool buildable = expected.refusal != referenceppf::Refusal::None
                || referenceppf::ResultLength(file, referenceppf::Parse(patch)) <= referenceppf::kLargestResult;
            // A fresh target for every patch, since a run that succeeds changes the file.
            Scene scene(file, patch);
            // For a result too large to build, only the decision is compared, and the file must
            // stay as it was.
            const auto outcome = RunPpf(scene.target, scene.patch, {.checkOnly = !buildable});
            ++runs;
            ASSERT_EQ(FailureOf(outcome.failure), FailureFor(expected.refusal)) << runs;
            ASSERT_TRUE(ReadFile(scene.target) == (outcome.failure || !buildable ? file : expected.patched)) << runs;
            ASSERT_EQ(scene.Names(), Scene::Alone());
        }
    }
    // Guards the loops themselves: if the positions or patches shrank, the test would otherwise
    // pass while trying far less.
    EXPECT_GT(runs, 900);
}

} // namespace
