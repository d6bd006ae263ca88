// EBP patches go in as the IPS patch they hold, whatever metadata follows it; what follows "EOF"
// is checked whole first, and a refusal leaves the target as it was, by apply and check alike.
#include "engine/ebp/apply_ebp.h"
#include "tests/support/checked_apply.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::Patch;
using testsupport::ReadFile;
using testsupport::ShownMessage;
using testsupport::WriteFile;

const std::string kFixtures = TORVEX2_PEER_PATCHES;

std::vector<std::string> Cases()
{
    std::vector<std::string> cases;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::PathOf(kFixtures)))
        if (entry.is_directory() && std::filesystem::exists(entry.path() / "maker-b.ebp"))
            cases.push_back(testsupport::Utf8(entry.path().filename()));
    return cases;
}

testsupport::CheckedOutcome ApplyTo(const Bytes& target, const Bytes& patch)
{
    return testsupport::CheckAndApply(ebp::CheckEBP, ebp::ApplyEBP, target, patch, "patch.ebp");
}

TEST(ApplyEBP, EveryPeerPatchTurnsTheOriginalIntoTheCurrentFile)
{
    const std::vector<std::string> cases = Cases();
    ASSERT_EQ(cases.size(), 10u);
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        const Bytes original = ReadFile(kFixtures + "/" + name + "/original.bin");
        const testsupport::CheckedOutcome applied = ApplyTo(original, ReadFile(kFixtures + "/" + name + "/maker-b.ebp"));
        EXPECT_EQ(applied.message, "");
        EXPECT_TRUE(applied.target == ReadFile(kFixtures + "/" + name + "/current.bin"));
        EXPECT_EQ(applied.names, (std::vector<std::string>{"patch.ebp", "target.bin"}));
    }
}

const Bytes kTarget = "0123456789";
const Bytes kRecords = Patch().record(2, "ab").rle(8, 4, 'Z').eof().bytes();
const Bytes kMetadata = R"({"title":"T","author":"A","description":"D"})";

TEST(ApplyEBP, WhatFollowsEofIsALengthOrMetadataOrBoth)
{
    struct Case {
        const char* name;
        Bytes patch;
        Bytes patched; // empty: refused with message
        std::string message;
    };
    const Bytes cut = Patch().record(1, "ab").eof(6).bytes();
    const auto notJson = [](std::size_t at) {
        return "The patch is damaged: the bytes after its EOF, from byte " + std::to_string(at)
            + ", are neither a length nor JSON metadata";
    };
    const std::size_t afterRecords = kRecords.size();
    const Case cases[] = {
        {"records alone", kRecords, "01ab4567ZZZZ", ""},
        {"metadata", kRecords + kMetadata, "01ab4567ZZZZ", ""},
        {"a length", cut, "0ab345", ""},
        {"a length and metadata", cut + kMetadata, "0ab345", ""},
        {"metadata with a length that starts with {", Patch().record(1, "ab").eof().bytes() + Bytes("{\x00\x01", 3) + kMetadata,
         "0ab3456789", ""},
        {"an array", kRecords + "[1,2]", "", notJson(afterRecords)},
        {"an unfinished object", kRecords + R"({"title":)", "", notJson(afterRecords)},
        {"a length and text", cut + "text", "", notJson(cut.size() - 3)},
        {"two stray bytes", kRecords + "ab", "", notJson(afterRecords)},
        {"metadata past 1 MiB", kRecords + "{\"d\":\"" + Bytes(1 << 20, 'x') + "\"}", "",
         "This patch uses something Torvex2 cannot read: its metadata, from byte " + std::to_string(afterRecords)
             + ", is larger than 1 MiB"},
        {"a record short of its data, as IPS says it", Patch().record(1, "ab").truncate(1).bytes(), "",
         ShownMessage(ApplyError{ApplyFailure::DataShort})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::CheckedOutcome outcome = ApplyTo(kTarget, c.patch);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_TRUE(outcome.target == (c.patched.empty() ? kTarget : c.patched)) << outcome.target;
        EXPECT_EQ(outcome.names, (std::vector<std::string>{"patch.ebp", "target.bin"}));
    }
}

// Each byte of a patch with records, a length and metadata changed in turn, and the patch cut
// short at each length: refused with the target untouched, or applied, never anything else.
TEST(ApplyEBP, DamageAnywhereIsRefusedOrHarmless)
{
    const Bytes patch = Patch().record(1, "ab").rle(4, 3, 'Z').eof(9).bytes() + kMetadata;
    for (std::size_t at = 0; at < patch.size(); ++at) {
        SCOPED_TRACE(at);
        Bytes changed = patch;
        changed[at] = static_cast<char>(changed[at] ^ 0x80);
        for (const Bytes& damaged : {patch.substr(0, at), changed}) {
            const testsupport::CheckedOutcome outcome = ApplyTo(kTarget, damaged);
            EXPECT_TRUE(outcome.message.empty() || outcome.target == kTarget);
            EXPECT_EQ(outcome.names, (std::vector<std::string>{"patch.ebp", "target.bin"}));
        }
    }
}

} // namespace
