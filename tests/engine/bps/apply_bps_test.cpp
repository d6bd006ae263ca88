// Applying BPS patches through the front door: a table of patches, each held against the
// reference reading (tests/support/reference_bps.h) for its outcome and its bytes, then what a
// refusal leaves (the file as it was, no backup, no temporary file) and the messages.
#include "engine/apply_patch.h"
#include "engine/texts/apply_texts.h"
#include "engine/io/file_routines.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/reference_bps.h"
#include "tests/support/reference_refusals.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <optional>
#include <ios>
#include <string>
#include <vector>

namespace {

using testsupport::BpsPatch;
using testsupport::Bytes;
using testsupport::FailureFor;
using testsupport::FailureOf;
using testsupport::ReadFile;
using testsupport::WriteFile;

struct Case {
    const char* name;
    Bytes file;  // the file the patch is applied to
    Bytes patch;
    std::optional<ApplyFailure> failure;
    Bytes result; // when it applies
};

const Bytes kSource = "0123456789";

std::vector<Case> Cases()
{
    const Bytes everyKind = "0123xy7893xy7";
    const BpsPatch everyKindPatch =
        BpsPatch(kSource, everyKind).sourceRead(4).targetRead("xy").sourceCopy(7, 3).targetCopy(3, 4);
    const Bytes good = everyKindPatch.bytes();
    Bytes badPatchCrc = good;
    badPatchCrc.back() ^= 0x01;
    Bytes changedByte = kSource;
    changedByte[5] = 'x';
    const Bytes tenHigh(9, '\x7F');
    return {
        {"every action kind", kSource, good, std::nullopt, everyKind},
        {"overlapping TargetCopy repeats what it writes", "", BpsPatch("", "abababab").targetRead("ab").targetCopy(0, 6).bytes(), std::nullopt, "abababab"},
        {"TargetCopy of one byte makes a run", "", BpsPatch("", Bytes(100, 'z')).targetRead("z").targetCopy(0, 99).bytes(), std::nullopt, Bytes(100, 'z')},
        {"SourceCopy back and forth", "abcdef", BpsPatch("abcdef", "defabc").sourceCopy(3, 3).sourceCopy(-6, 3).bytes(), std::nullopt, "defabc"},
        {"TargetCopy back to an earlier place", "", BpsPatch("", "abcdbc").targetRead("abcd").targetCopy(1, 1).targetCopy(0, 1).bytes(), std::nullopt, "abcdbc"},
        {"empty source and target", "", BpsPatch("", "").bytes(), std::nullopt, ""},
        {"empty target", kSource, BpsPatch(kSource, "").bytes(), std::nullopt, ""},
        {"empty source", "", BpsPatch("", "hello").targetRead("hello").bytes(), std::nullopt, "hello"},
        {"metadata is passed over", kSource, BpsPatch(kSource, kSource).metadata("<patch>x</patch>").sourceRead(10).bytes(), std::nullopt, kSource},

        {"only the magic", kSource, "BPS1", ApplyFailure::PatchTruncated, ""},
        {"no room for the footer", kSource, good.substr(0, 15), ApplyFailure::PatchTruncated, ""},
        {"a number runs into the footer", kSource, BpsPatch(kSource, kSource).raw("\x01").bytes(), ApplyFailure::PatchTruncated, ""},
        {"metadata runs into the footer", kSource, testsupport::WithPatchCrcRight(Bytes("BPS1\x8A\x8A\x90", 7) + "abc" + Bytes(12, '\0')), ApplyFailure::PatchTruncated, ""},
        {"literal bytes run into the footer", "", BpsPatch("", "abcdef").raw("\x95" "ab").bytes(), ApplyFailure::PatchTruncated, ""},
        {"actions stop short of the target", "", BpsPatch("", "abcdef").targetRead("abc").bytes(), ApplyFailure::PatchTruncated, ""},
        {"a number too large", kSource, BpsPatch(kSource, kSource).raw(tenHigh + "\xFF").bytes(), ApplyFailure::PatchNumberBad, ""},
        {"a size too large", kSource, testsupport::WithPatchCrcRight("BPS1" + tenHigh + "\xFF" + Bytes(14, '\x80')), ApplyFailure::PatchNumberBad, ""},
        {"an action writes past the target", kSource, BpsPatch(kSource, "0123").sourceRead(5).bytes(), ApplyFailure::ActionOutOfRange, ""},
        {"SourceRead past the source", "", BpsPatch("", "ab").sourceRead(2).bytes(), ApplyFailure::ActionOutOfRange, ""},
        {"SourceCopy before the source", kSource, BpsPatch(kSource, "01").sourceCopy(-1, 2).bytes(), ApplyFailure::ActionOutOfRange, ""},
        {"SourceCopy past the source", kSource, BpsPatch(kSource, "01").sourceCopy(9, 2).bytes(), ApplyFailure::ActionOutOfRange, ""},
        {"TargetCopy of what is not written yet", "", BpsPatch("", "aa").targetRead("a").targetCopy(1, 1).bytes(), ApplyFailure::ActionOutOfRange, ""},
        {"TargetCopy before the start", "", BpsPatch("", "aa").targetRead("a").targetCopy(-1, 1).bytes(), ApplyFailure::ActionOutOfRange, ""},
        {"more actions than the target holds", kSource, BpsPatch(kSource, kSource).sourceRead(10).sourceRead(1).bytes(), ApplyFailure::ActionOutOfRange, ""},
        {"the patch's own CRC32", kSource, badPatchCrc, ApplyFailure::PatchChecksumWrong, ""},
        {"a file one byte longer", kSource + "!", good, ApplyFailure::WrongFile, ""},
        {"a file with one byte changed", changedByte, good, ApplyFailure::WrongFile, ""},
        {"the target CRC32 is not the result's", kSource, BpsPatch(everyKindPatch).crcs(referencecrc::Crc32(kSource), 1).bytes(), ApplyFailure::ResultChecksumWrong, ""},
    };
}

TEST(ApplyBps, EachPatchOfTheTableGivesTheReferenceOutcome)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const referencebps::Outcome expected = referencebps::Apply(c.file, c.patch);
        ASSERT_EQ(FailureFor(expected.refusal), c.failure) << "the reference reading disagrees with the table";
        ASSERT_EQ(expected.patched, c.result);

        for (const bool backup : {false, true}) {
            const testsupport::TempDir folder;
            const std::string target = folder.Path("target.bin");
            const std::string patch = folder.Path("patch.bps");
            WriteFile(target, c.file);
            WriteFile(patch, c.patch);
            testsupport::RecordingPanel panel;
            // Checking builds no result, so it finds no fault in the result's CRC-32.
            const ApplyOutcome checked = CheckPatch(testsupport::Files(), target, patch, panel, Language::English);
            EXPECT_EQ(FailureOf(checked.failure),
                      c.failure == ApplyFailure::ResultChecksumWrong ? std::nullopt : c.failure);
            const ApplyOutcome outcome = ApplyPatch(testsupport::Files(), target, patch, {.makeBackup = backup}, panel,
                                                    Language::English);
            EXPECT_EQ(FailureOf(outcome.failure), c.failure);
            EXPECT_EQ(outcome.format, PatchFormat::Bps);
            EXPECT_EQ(panel.Text(), "");
            std::vector<std::string> names{"patch.bps", "target.bin"};
            if (c.failure) {
                EXPECT_TRUE(ReadFile(target) == c.file) << "a refused patch leaves the file as it was";
            } else {
                EXPECT_TRUE(ReadFile(target) == c.result);
                if (backup) {
                    EXPECT_TRUE(ReadFile(target + ".bak") == c.file);
                    names.push_back("target.bin.bak");
                }
            }
            EXPECT_EQ(testsupport::NamesIn(folder), names) << "no temporary file is left";

        }
    }
}

TEST(ApplyBps, IgnoringChecksumsAppliesToAHeaderedFileAndKeepsThePatchOwnCheck)
{
    const testsupport::TempDir folder;
    const std::string target = folder.Path("target.bin");
    const std::string patch = folder.Path("patch.bps");
    testsupport::RecordingPanel panel;
    const ApplyOptions ignoring{.ignoreChecksums = true};

    // The patch is for the ten bytes; the file has two more at its end and another CRC-32.
    WriteFile(target, kSource + "!!");
    WriteFile(patch, BpsPatch(kSource, "789").sourceCopy(7, 3).bytes());
    EXPECT_EQ(FailureOf(ApplyPatch(testsupport::Files(), target, patch, {}, panel, Language::English).failure),
              ApplyFailure::WrongFile);
    EXPECT_EQ(FailureOf(ApplyPatch(testsupport::Files(), target, patch, ignoring, panel, Language::English).failure),
              std::nullopt);
    EXPECT_EQ(ReadFile(target), "789");

    WriteFile(target, "0123");
    EXPECT_EQ(FailureOf(ApplyPatch(testsupport::Files(), target, patch, ignoring, panel, Language::English).failure),
              ApplyFailure::WrongFile)
        << "a file shorter than the source is still refused";

    Bytes damaged = BpsPatch(kSource, "789").sourceCopy(7, 3).bytes();
    damaged.back() ^= 0x10;
    WriteFile(target, kSource);
    WriteFile(patch, damaged);
    EXPECT_EQ(FailureOf(ApplyPatch(testsupport::Files(), target, patch, ignoring, panel, Language::English).failure),
              ApplyFailure::PatchChecksumWrong);
    EXPECT_EQ(ReadFile(target), kSource);
}

TEST(ApplyBps, TellsTheWrongFileWithBothFilesSizesAndChecksums)
{
    const testsupport::TempDir folder;
    const std::string target = folder.Path("target.bin");
    const std::string patch = folder.Path("patch.bps");
    WriteFile(target, "123456789!");
    WriteFile(patch, BpsPatch("123456789", "").bytes());
    testsupport::RecordingPanel panel;
    const ApplyResult failed = ApplyPatch(testsupport::Files(), target, patch, {}, panel, Language::English).failure;
    ASSERT_TRUE(failed);
    EXPECT_EQ(MessageOf(*failed, Language::English),
              "This patch is for another file: it expects 9 bytes with CRC32 CBF43926; this file has 10 bytes with "
              "CRC32 " + [] {
                  char hex[9];
                  std::snprintf(hex, sizeof hex, "%08X", referencecrc::Crc32("123456789!"));
                  return std::string(hex);
              }());
    EXPECT_EQ(MessageOf(*failed, Language::Thai).find("%"), std::string::npos);
    EXPECT_NE(MessageOf(*failed, Language::Thai).find("CRC32 CBF43926"), std::string::npos);
}

TEST(ApplyBps, WritesIntoAnotherOutputLeavingTheSourceAsItWas)
{
    const testsupport::TempDir folder;
    const std::string source = folder.Path("source.bin");
    const std::string patch = folder.Path("patch.bps");
    const std::string output = folder.Path("output.bin");
    WriteFile(source, kSource);
    WriteFile(patch, BpsPatch(kSource, "6789").sourceCopy(6, 4).bytes());
    testsupport::RecordingPanel panel;
    EXPECT_EQ(FailureOf(ApplyPatchInto(testsupport::Files(), source, patch, output, {}, panel,
                                       Language::English).failure), std::nullopt);
    EXPECT_EQ(ReadFile(source), kSource);
    EXPECT_EQ(ReadFile(output), "6789");
}

// A check only reads the file, so it shares it with whoever else reads it.
TEST(ApplyBps, ChecksAFileThatAnotherReads)
{
    const testsupport::TempDir folder;
    const std::string target = folder.Path("target.bin");
    const std::string patch = folder.Path("patch.bps");
    WriteFile(target, kSource);
    WriteFile(patch, BpsPatch(kSource, "6789").sourceCopy(6, 4).bytes());
    const fileio::File reader = fileio::File::Open(testsupport::Files(), target, fileio::Access::Read);
    ASSERT_TRUE(reader.IsOpen());
    testsupport::RecordingPanel panel;
    EXPECT_EQ(FailureOf(CheckPatch(testsupport::Files(), target, patch, panel, Language::English).failure),
              std::nullopt);
    EXPECT_EQ(ReadFile(target), kSource);
}

#ifndef _WIN32
TEST(ApplyBps, InPlaceTheResultKeepsTheFilePermissionBits)
{
    const testsupport::TempDir folder;
    const std::string target = folder.Path("target.bin");
    const std::string patch = folder.Path("patch.bps");
    WriteFile(target, kSource);
    WriteFile(patch, BpsPatch(kSource, "6789").sourceCopy(6, 4).bytes());
    for (const ::mode_t mode : {0644, 0640, 0604, 0755}) {
        WriteFile(target, kSource);
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        testsupport::RecordingPanel panel;
        EXPECT_EQ(FailureOf(ApplyPatch(testsupport::Files(), target, patch, {}, panel, Language::English).failure),
                  std::nullopt);
        EXPECT_EQ(ReadFile(target), "6789");
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
    }
}
#endif

} // namespace
