// Applying UPS patches through the front door, both ways: a table of patches, each held against
// the reference reading (tests/support/reference_ups.h) for its outcome, its direction and its
// bytes, then what a refusal leaves (the file as it was, no temporary file).
#include "engine/apply_patch.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/reference_refusals.h"
#include "tests/support/reference_ups.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::FailureFor;
using testsupport::FailureOf;
using testsupport::ReadFile;
using testsupport::UpsPatch;
using testsupport::WriteFile;

struct Case {
    const char* name;
    Bytes file;
    Bytes patch;
    std::optional<ApplyFailure> failure;
    Bytes result;
    bool reversed = false;
};

const Bytes kInput = "hello world";
const Bytes kOutput = "hello WORLD, hi";

std::vector<Case> Cases()
{
    const Bytes grow = UpsPatch::Between(kInput, kOutput).bytes();
    const Bytes shrink = UpsPatch::Between(kOutput, kInput).bytes();
    Bytes badPatchCrc = grow;
    badPatchCrc.back() ^= 0x01;
    const Bytes tenHigh(9, '\x7F');
    const Bytes longer(std::max(kInput.size(), kOutput.size()), 'x');
    return {
        {"forward, growing", kInput, grow, std::nullopt, kOutput},
        {"in reverse, the output back to the input", kOutput, grow, std::nullopt, kInput, true},
        {"forward, shrinking", kOutput, shrink, std::nullopt, kInput},
        {"in reverse, shrinking", kInput, shrink, std::nullopt, kOutput, true},
        {"no hunks: the same file", kInput, UpsPatch(kInput, kInput).bytes(), std::nullopt, kInput},
        {"empty input", "", UpsPatch::Between("", "abc").bytes(), std::nullopt, "abc"},
        {"empty output", "abc", UpsPatch::Between("abc", "").bytes(), std::nullopt, ""},
        {"a hunk closing right at the longer file's end", "ab", UpsPatch("ab", "ba").hunk(0, "\x03\x03").bytes(), std::nullopt, "ba"},

        {"only the magic", kInput, "UPS1", ApplyFailure::PatchTruncated, ""},
        {"a hunk with no closing zero", kInput, UpsPatch(kInput, kOutput).raw("\x80\x01\x02").bytes(), ApplyFailure::PatchTruncated, ""},
        {"a size cut by the footer", kInput, testsupport::WithPatchCrcRight("UPS1\x01" + Bytes(12, '\0')), ApplyFailure::PatchTruncated, ""},
        {"a number too large", kInput, UpsPatch(kInput, kOutput).raw(tenHigh + "\xFF").bytes(), ApplyFailure::PatchNumberBad, ""},
        // Past the longer file's end a hunk changes neither file: read as other tools read it.
        {"XOR bytes past the longer file, then a skip far past it", kInput,
         UpsPatch::Between(kInput, kOutput).hunk(2, "\x01\x01").hunk(~0ULL, "\x05").bytes(), std::nullopt, kOutput},
        {"XOR bytes past the longer file, in reverse", kOutput,
         UpsPatch::Between(kInput, kOutput).hunk(2, "\x01\x01").bytes(), std::nullopt, kInput, true},
        {"a skip of 2^64-1 does not wrap round into the file", kInput,
         UpsPatch(kInput, kInput + Bytes(4, '\0')).hunk(~0ULL, "").hunk(3, "\x07").bytes(), std::nullopt,
         kInput + Bytes(4, '\0')},
        {"the patch's own CRC32", kInput, badPatchCrc, ApplyFailure::PatchChecksumWrong, ""},
        {"neither input nor output, by size", kInput + "!", grow, ApplyFailure::WrongFile, ""},
        {"neither input nor output, by CRC32", "hello_world", grow, ApplyFailure::WrongFile, ""},
        {"the output CRC32 is not the result's", kInput, UpsPatch::Between(kInput, kOutput).crcs(referencecrc::Crc32(kInput), 7).bytes(), ApplyFailure::ResultChecksumWrong, ""},
    };
}

TEST(ApplyUps, EachPatchOfTheTableGivesTheReferenceOutcome)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const referenceups::Outcome expected = referenceups::Apply(c.file, c.patch);
        ASSERT_EQ(FailureFor(expected.refusal), c.failure) << "the reference reading disagrees with the table";
        ASSERT_EQ(expected.patched, c.result);
        ASSERT_EQ(expected.reverse, c.reversed && !c.failure);

        const testsupport::TempDir folder;
        const std::string target = folder.Path("target.bin");
        const std::string patch = folder.Path("patch.ups");
        WriteFile(target, c.file);
        WriteFile(patch, c.patch);
        testsupport::RecordingPanel panel;
        const ApplyOutcome checked = CheckPatch(testsupport::Files(), target, patch, panel, Language::English);
        EXPECT_EQ(FailureOf(checked.failure), c.failure == ApplyFailure::ResultChecksumWrong ? std::nullopt : c.failure);
        // The patch's output is left as it is unless it is to be turned back.
        const ApplyOutcome untouched = ApplyPatch(testsupport::Files(), target, patch, {}, panel, Language::English);
        EXPECT_EQ(untouched.alreadyPatched, c.reversed && !c.failure);
        if (untouched.alreadyPatched) {
            EXPECT_EQ(ReadFile(target), c.file);
        }
        WriteFile(target, c.file);
        const ApplyOutcome outcome = ApplyPatch(testsupport::Files(), target, patch, {.reverse = true}, panel,
                                                Language::English);
        EXPECT_EQ(FailureOf(outcome.failure), c.failure);
        EXPECT_EQ(outcome.format, PatchFormat::Ups);
        EXPECT_EQ(panel.Text(), "");
        if (!c.failure) {
            EXPECT_EQ(outcome.reversed, c.reversed);
            EXPECT_EQ(checked.alreadyPatched, c.reversed);
        }
        EXPECT_EQ(ReadFile(target), c.failure ? c.file : c.result);
        EXPECT_EQ(testsupport::NamesIn(folder), (std::vector<std::string>{"patch.ups", "target.bin"}));
    }
}

TEST(ApplyUps, IgnoringChecksumsPatchesAnyFileForward)
{
    const testsupport::TempDir folder;
    const std::string target = folder.Path("target.bin");
    const std::string patch = folder.Path("patch.ups");
    WriteFile(patch, UpsPatch::Between("abcd", "aXcd").bytes());
    WriteFile(target, "zbcdef");
    testsupport::RecordingPanel panel;
    const ApplyOutcome outcome = ApplyPatch(testsupport::Files(), target, patch, {.ignoreChecksums = true}, panel,
                                            Language::English);
    EXPECT_EQ(FailureOf(outcome.failure), std::nullopt);
    EXPECT_FALSE(outcome.reversed);
    EXPECT_EQ(ReadFile(target), "zXcd") << "cut to the output's size";
    EXPECT_EQ(referenceups::Apply("zbcdef", UpsPatch::Between("abcd", "aXcd").bytes(), true).patched, "zXcd");
}

} // namespace
