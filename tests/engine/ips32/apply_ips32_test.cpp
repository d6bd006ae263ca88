// IPS32 patches go in as IPS patches do, with 4-byte offsets and "EEOF": every check first, the
// target as it was after any refusal, by apply and check alike.
#include "engine/ips32/apply_ips32.h"
#include "engine/ips32/describe_ips32.h"
#include "tests/engine/ips32/ips32_patch.h"
#include "tests/support/checked_apply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ips32test::Patch;
using testsupport::Bytes;
using testsupport::ShownMessage;
using testsupport::WriteFile;

// Hands the check and the apply to the shared helper, so each case goes through both. The name
// patch.ips given here is the one the tests look for in outcome.names.
testsupport::CheckedOutcome ApplyTo(const Bytes& target, const Bytes& patch)
{
    return testsupport::CheckAndApply(ips32::CheckIPS32, ips32::ApplyIPS32, target, patch, "patch.ips");
}

// Ten bytes, each equal to its own offset as a digit, so the expected results below can be read
// off by position.
const Bytes kTarget = "0123456789";

TEST(ApplyIPS32, AppliesRecordsRunsAndTheCutOrRefusesAsIPSDoes)
{
    struct Case {
        const char* name;
        Bytes patch;
        Bytes patched; // empty: refused with message
        std::string message;
    };
    // In the first case the record turns offsets 2 and 3 into "ab", and the run fills 8 to 11, two
    // bytes past the old end, giving 12 bytes. An offset of 10, equal to the length, still
    // appends; 11 would leave a gap and is refused. The last patch keeps 12 bytes: 5 of header, 4
    // of offset, 2 of size and just one of the three data bytes.
    const Case cases[] = {
        {"records and a run that grows the file", Patch().record(2, "ab").rle(8, 4, 'Z').eof().bytes(), "01ab4567ZZZZ",
         ""},
        {"no record", Patch().eof().bytes(), kTarget, ""},
        {"a cut", Patch().record(1, "ab").eof(6).bytes(), "0ab345", ""},
        {"a record just past the end", Patch().record(10, "x").eof().bytes(), "0123456789x", ""},
        {"an IPS header", testsupport::Patch().record(1, "a").eof().bytes(), "",
         ShownMessage(ApplyError{ApplyFailure::HeaderWrong})},
        {"an IPS footer", Patch().record(1, "a").bytes() + "EOF", "", ShownMessage(ApplyError{ApplyFailure::FooterShort})},
        {"a wrong footer", Patch().record(1, "a").bytes() + "EOFF", "", ShownMessage(ApplyError{ApplyFailure::FooterWrong})},
        {"a record beyond the end", Patch().record(11, "x").eof().bytes(), "",
         ShownMessage(ApplyError{ApplyFailure::OutOfRange, 11, 10})},
        {"a record short of its data", Patch().record(1, "abc").bytes().substr(0, 12), "",
         ShownMessage(ApplyError{ApplyFailure::DataShort})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::CheckedOutcome outcome = ApplyTo(kTarget, c.patch);
        EXPECT_EQ(outcome.message, c.message);
        // An empty patched stands for the untouched target, so a case whose proper result is an
        // empty file can't be written in this table.
        EXPECT_TRUE(outcome.target == (c.patched.empty() ? kTarget : c.patched)) << outcome.target;
        EXPECT_EQ(outcome.names, (std::vector<std::string>{"patch.ips", "target.bin"}));
    }
}

TEST(ApplyIPS32, DamageAnywhereIsRefusedOrHarmless)
{
    const Bytes patch = Patch().record(1, "ab").rle(4, 3, 'Z').eof(9).bytes();
    for (std::size_t at = 0; at < patch.size(); ++at) {
        SCOPED_TRACE(at);
        Bytes changed = patch;
        // Flipping the top bit always changes the byte, so no round repeats the intact patch.
        changed[at] = static_cast<char>(changed[at] ^ 0x80);
        // Each position gives two patches: the first at bytes alone, which is an empty patch when
        // at is 0, and the full length with one byte changed.
        for (const Bytes& damaged : {patch.substr(0, at), changed}) {
            const testsupport::CheckedOutcome outcome = ApplyTo(kTarget, damaged);
            // Success is allowed with any result, since a changed data byte can still leave a
            // well-formed patch. Only a refusal must leave the target as it was.
            EXPECT_TRUE(outcome.message.empty() || outcome.target == kTarget);
            EXPECT_EQ(outcome.names, (std::vector<std::string>{"patch.ips", "target.bin"}));
        }
    }
}

// Joins each label and value into a line of text, and hands the outcome back through result,
// overwriting what an earlier call left there.
std::string Described(const Bytes& patch, ApplyResult& result)
{
    const testsupport::TempDir folder;
    const std::string path = folder.Path("patch.ips");
    WriteFile(path, patch);
    // Declared after folder, so it is destroyed before it.
    fileio::File file = fileio::File::Open(testsupport::Files(), path, fileio::Access::Read);
    InfoLines lines;
    result = ips32::Describe(file, file.SeekEnd(), Language::English, lines);
    std::string shown;
    for (const InfoLine& line : lines)
        shown += line.label + line.value + "\n";
    return shown;
}

TEST(DescribeIPS32, ShowsTheFiguresOfIPSAndTheRecordThatReadsEEOF)
{
    ApplyResult result;
    // The run of 2 at 1162170182 ends at 1162170183, yet the length afterwards is the cut,
    // 0x02000000 or 33554432.
    EXPECT_EQ(Described(Patch().record(0x01000000, "ab").rle(ips32::kEofOffset, 2, 'z').eof(0x02000000).bytes(), result),
              "Records: 2\nData records: 1\nRun-length records: 1\nLowest offset written: 16777216\n"
              "Highest offset written: 1162170183\nTarget length afterwards, at least: 33554432\n"
              "Truncation length: 33554432\n"
              "Record at 1162170182 (offset reads EEOF): yes, readers that stop at EEOF misread this patch\n");
    EXPECT_EQ(result, std::nullopt);
    // No footer follows the record, so only result matters here and the text is dropped.
    Described(Patch().record(1, "ab").bytes(), result);
    EXPECT_EQ(result, ApplyResult(ApplyError{ApplyFailure::FooterShort}));
}

} // namespace
