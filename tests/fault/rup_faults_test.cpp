// The NINJA 2.0 apply under the failing file system: each file call of a run fails in turn (and,
// in English, one more after it), and every run either reports the failure in the caller's
// language with the file as it was, or succeeds with the patched bytes and tells of what the
// bytes cannot show; nothing is left open, locked or lying beside the file.
#include "engine/texts/apply_texts.h"
#include "tests/engine/rup/rup_patches.h"
#include "tests/fault/fault_seam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace {

using faultseam::Call;
using faultseam::Injection;
using faultseam::Kind;
using ruptest::Bytes;
using ruptest::RupPatch;

// One scenario for the apply. file is what the target holds before the run and patched is what a
// success must leave there. In the reversed case the patch is the same forward one, so file and
// patched change places.
struct Case {
    const char* name;
    Bytes file;
    Bytes patch;
    Bytes patched;
    bool makeBackup;
    bool reverseAsked;
};

// Must stay above kCases: both are built at start-up, in the order they stand in the file.
const Bytes kSource = testsupport::Pattern(200'000);
Bytes Changed()
{
    // Three edits: the byte at offset 10 is altered, three bytes at 150,000 are overwritten in
    // place, and five are appended. The length goes from 200,000 to 200,005, so applying forward
    // grows the file and in reverse cuts it.
    Bytes changed = kSource;
    changed[10] ^= 0x55;
    changed.replace(150'000, 3, "abc");
    return changed + "grown";
}

// In the third case the patch opens with an entry turning "x" into "y", which does not fit the
// target; its second entry does.
const Case kCases[] = {
    {"growing, with backup", kSource, RupPatch::Between(kSource, Changed()), Changed(), true, false},
    {"shrinking, in reverse", Changed(), RupPatch::Between(kSource, Changed()), kSource, false, true},
    {"the second of two files", kSource,
     RupPatch().file("x", "y").records("x", "y").file(kSource, Changed()).records(kSource, Changed()).end().bytes(),
     Changed(), false, false},
};

// Called once the Injection is gone, so this open cannot itself be failed.
bool Unlocked(const std::string& path)
{
    return fileio::File::Open(faultseam::Files(), path, fileio::Access::ReadWrite).IsOpen();
}

bool InLanguage(const std::string& message, Language language)
{
    // Thai letters, U+0E00 to U+0E7F, start with E0 B8 or E0 B9 in UTF-8, so one of them is
    // enough. An empty message fails here but passes as English below.
    if (language == Language::Thai)
        return message.find("\xE0\xB8") != std::string::npos || message.find("\xE0\xB9") != std::string::npos;
    // The cast matters where char is signed: there a byte such as 0xE0 is negative and would pass
    // as below 0x80.
    return std::all_of(message.begin(), message.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A failed call after which the bytes may look right and still not be on the disk: a write,
// flush, rename, growth or cut, or a close of a file written since it was last flushed.
bool HidesDamage(const std::vector<Call>& journal, const Call& failed)
{
    // Outside Close the kind alone decides. A failed clone by ioctl is the one Copy that is not
    // counted.
    if (failed.kind != Kind::Close)
        return failed.kind == Kind::Write || failed.kind == Kind::Sync || failed.kind == Kind::Rename
            || failed.kind == Kind::Reserve || failed.kind == Kind::Truncate
            || (failed.kind == Kind::Copy && failed.function != "ioctl");
    bool written = false;
    // Replays the journal up to the failed close. Open, Write, Close gives true; Open, Write,
    // Sync, Close gives false, and if that Sync failed it is true again. The failed call must be
    // an element of this very journal, since it is found by address; a copy would never match.
    for (const Call& call : journal) {
        if (&call == &failed)
            return written;
        if (call.path == failed.path && (call.kind == Kind::Open || call.kind == Kind::Sync) && !call.failed)
            written = false;
        if (call.path == failed.path && !call.failed
            && (call.kind == Kind::Write || call.kind == Kind::Truncate || call.kind == Kind::Rename))
            written = true;
    }
    return written;
}

// What the loops in the test need from a run: whether each planned fault came, and whether the
// apply reported an error.
struct Once {
    bool fired = false;
    bool thenFired = false;
    bool failed = false;
};

// Runs one case in a fresh folder and checks every promise after the seam is disarmed. A broken
// promise goes into findings instead of stopping the test, so the sweep carries on.
Once RunOnce(const Case& c, Language language, Kind kind, int nth, int then, std::map<std::string, std::string>& findings)
{
    const testsupport::TempDir folder;
    const std::string target = folder.Path("game.bin");
    const std::string patchPath = folder.Path("fix.rup");
    testsupport::WriteFile(target, c.file);
    testsupport::WriteFile(patchPath, c.patch);
    const std::size_t descriptors = faultseam::OpenFiles();
    testsupport::RecordingPanel panel;
    Notices notices;
    ApplyResult result;
    std::vector<Call> journal;
    Once once;
    {
        // Declared before the two File objects and so destroyed after them: the seam is still
        // armed while they go away.
        const Injection injection(kind, nth, then);
        fileio::File patch = fileio::File::Open(faultseam::Files(), patchPath, fileio::Access::Read);
        fileio::File source = fileio::File::Open(faultseam::Files(), target, fileio::Access::ReadWrite);
        const std::int64_t patchLength = patch.IsOpen() ? patch.SeekEnd() : -1;
        const std::int64_t sourceLength = source.IsOpen() ? source.SeekEnd() : -1;
        // A failed open or a failed seek to the end lands here. The apply is not run, and the
        // error made up here puts the run under the same checks as a failed apply.
        if (patchLength < 0 || sourceLength < 0) {
            result = ApplyError{ApplyFailure::TargetOpening};
        } else {
            const ChecksummedRun run{faultseam::Files(), patch, patchLength, source, sourceLength, target, target,
                                     c.makeBackup, false, panel, notices, c.reverseAsked};
            RunVerdict verdict;
            result = rup::Apply(run, false, verdict);
        }
        // Copied before the block ends, so calls made by the destructors that follow are not in
        // this journal.
        journal = injection.Journal();
        once.fired = injection.Fired();
        once.thenFired = injection.ThenFired();
    }
    // A result that holds a value is the error; an empty one means success.
    once.failed = result.has_value();
    const std::string message = result ? MessageOf(*result, language) : "";
    const auto expect = [&](bool holds, const char* promise) {
        // The key is the promise and the kind, and try_emplace keeps the first entry, so a promise
        // broken at fifty values of nth is reported once, with its first example.
        if (!holds)
            findings.try_emplace(std::string(promise) + " [" + std::string(faultseam::NameOf(kind)) + "]",
                                 std::string(c.name) + " #" + std::to_string(nth) + " then #" + std::to_string(then)
                                     + ": \"" + message + "\"");
    };
    expect(faultseam::OpenFiles() == descriptors, "every descriptor is closed");
    expect(Unlocked(target) && Unlocked(patchPath), "no file stays locked");
    expect(testsupport::ReadFile(patchPath) == c.patch, "the patch is only read");
    const std::set<std::string> allowed = {"game.bin", "fix.rup", "game.bin.bak"};
    for (const std::string& name : testsupport::NamesIn(folder)) {
        // A temporary file whose removal failed stays for the next run to remove.
        const bool removalFailed = std::any_of(journal.begin(), journal.end(), [&](const Call& call) {
            // The journal holds whole paths and the folder listing bare names, hence the
            // comparison by file name.
            return (call.kind == Kind::Unlink || call.kind == Kind::Stat) && call.failed
                && std::filesystem::path(call.path).filename().string() == name;
        });
        expect(allowed.count(name) || removalFailed, "no temporary file is left");
    }
    if (testsupport::Exists(target + ".bak"))
        expect(testsupport::ReadFile(target + ".bak") == c.file, "a backup holds the whole old file");
    if (result) {
        // The sweep ends each kind with an nth that is never reached; such a run must succeed.
        expect(once.fired, "a run without a failure succeeds");
        expect(InLanguage(message, language), "the message is in the caller's language");
        expect(testsupport::ReadFile(target) == c.file, "a failed apply leaves the file as it was");
    } else {
        const bool told = std::find(notices.begin(), notices.end(), Notice::MayNotBeOnDisk) != notices.end();
        // Goes by reference because HidesDamage compares addresses.
        for (const Call& call : journal)
            if (call.injected)
                expect(told || !HidesDamage(journal, call), "a failure the bytes cannot show is reported");
        expect(testsupport::ReadFile(target) == c.patched, "success leaves the patched bytes");
        expect(testsupport::Exists(target + ".bak") == c.makeBackup, "success makes a backup exactly when asked");
    }
    return once;
}

TEST(RupApplyUnderFaults, EveryFailureIsReportedOrHarmlessAndLeavesTheFileAsItWas)
{
    std::map<std::string, std::string> findings;
    int runs = 0;
    for (const Case& c : kCases)
        for (const Language language : {Language::English, Language::Thai})
            for (const Kind kind : faultseam::kKinds)
                for (int nth = 1;; ++nth) {
                    // A kind called three times gives runs for nth 1, 2 and 3; the fourth does not
                    // fire and ends the loop, uncounted but checked all the same.
                    const Once single = RunOnce(c, language, kind, nth, 0, findings);
                    if (!single.fired)
                        break;
                    ++runs;
                    if (!single.failed || language != Language::English)
                        continue;
                    // Fails a further call at each later position, which reaches the clean-up
                    // after the first failure. It ends when the apply makes no then-th call any
                    // more.
                    for (int then = 1; RunOnce(c, language, kind, nth, then, findings).thenFired; ++then)
                        ++runs;
                }
    std::string report;
    for (const auto& [promise, example] : findings)
        report += promise + "\n  first seen in " + example + "\n";
    EXPECT_TRUE(findings.empty()) << report;
    // With no calls caught, every loop would end at its first run and findings would be empty, so
    // the test would pass without having tried anything.
    EXPECT_GT(runs, 100) << "the seam saw too few calls: is the seam in place?";
}

} // namespace
