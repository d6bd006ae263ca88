// Runs a small apply and a small make once for every file operation they make, with that one
// operation failing, and checks each time that the failure is reported in the caller's language
// or does not matter, that nothing is left open, locked or lying about, and that no file is
// damaged: the target is untouched until the first write, a backup is complete, and the patch
// path holds either the finished patch or what it held before. Every run that fails is repeated
// with one more failure at each call its clean-up makes; a temporary file whose removal failed
// may then stay, and the next run of the same command must remove it.
#include "engine/apply_patch.h"
#include "tests/engine/aps/reference_aps_gba.h"
#include "tests/engine/aps/reference_aps_n64.h"
#include "engine/ebp/apply_ebp.h"
#include "engine/ips/apply_ips.h"
#include "engine/ips32/apply_ips32.h"
#include "tests/engine/ips32/ips32_patch.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/both_readers.h"
#include "tests/fault/fault_seam.h"
#include "engine/io/file_routines.h"
#include "engine/io/replacing_file.h"
#include "engine/ips/make_ips.h"
#include "engine/make_patch.h"
#include "tests/support/reference_bps.h"
#include "tests/support/reference_ups.h"
#include "tests/support/ppf_patches.h"
#include "engine/series/apply_series.h"
#include "engine/series/series_texts.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using faultseam::Call;
using faultseam::Injection;
using faultseam::Kind;
using testsupport::Bytes;
using testsupport::Patch;
using testsupport::ShownMessage;

const std::string kLanguages[] = {"English", "Thai"};

// Whether the file can be opened unshared again, as the next run of the program would.
bool Unlocked(const std::string& path)
{
    return fileio::File::Open(faultseam::Files(), path, fileio::Access::ReadWrite).IsOpen();
}

std::set<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// English messages are plain ASCII; every Thai one holds Thai letters (U+0E00..U+0E7F).
bool InLanguage(const std::string& message, const std::string& language)
{
    if (language == "Thai")
        return message.find("\xE0\xB8") != std::string::npos || message.find("\xE0\xB9") != std::string::npos;
    return std::all_of(message.begin(), message.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

const Call* Injected(const std::vector<Call>& journal)
{
    const auto found = std::find_if(journal.begin(), journal.end(), [](const Call& call) { return call.injected; });
    return found == journal.end() ? nullptr : &*found;
}

std::vector<const Call*> AllInjected(const std::vector<Call>& journal)
{
    std::vector<const Call*> injected;
    for (const Call& call : journal)
        if (call.injected)
            injected.push_back(&call);
    return injected;
}

// What one run under the seam gave.
struct Run {
    bool fired = false;     // the first failure came
    bool thenFired = false; // so did the second one
    std::string message;
};

// A temporary file's random tail is left out, so one fault shows once however many runs met it.
std::string Describe(const Call& call)
{
    std::string name = std::filesystem::path(call.path).filename().string();
    if (name.starts_with(".torvex2-") && name.size() > 6)
        name.replace(name.size() - 6, 6, "XXXXXX");
    return std::string(call.function) + " on " + name;
}

std::string Describe(const std::vector<Call>& journal)
{
    std::ostringstream out;
    for (const Call& call : journal)
        out << "  " << Describe(call) << (call.injected ? "  <- failed here" : call.failed ? "  (failed)" : "") << "\n";
    return out.str();
}

// A temporary file left for a later run to remove: its removal failed, or so did the look at its
// name that makes sure the file to remove is still the run's own.
bool RemovalFailed(const std::vector<Call>& journal, const std::string& path)
{
    return std::any_of(journal.begin(), journal.end(), [&](const Call& call) {
        return (call.kind == Kind::Unlink || call.kind == Kind::Stat) && call.path == path && call.failed;
    });
}

// The names in folder that are neither allowed nor a temporary file whose removal failed.
std::vector<std::string> StrayNames(const std::filesystem::path& folder, const std::set<std::string>& allowed,
                                    const std::vector<Call>& journal, std::vector<std::string>& leftovers)
{
    std::vector<std::string> stray;
    for (const std::string& name : NamesIn(folder)) {
        if (allowed.count(name))
            continue;
        if (RemovalFailed(journal, (folder / name).string()))
            leftovers.push_back((folder / name).string());
        else
            stray.push_back(name);
    }
    return stray;
}

// Makes the files look as old as a killed run's would to the next run, which starts later.
void AgeFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        testsupport::DateFromNow(path, -std::chrono::hours(1));
}

bool Changes(const Call& call)
{
    return call.kind == Kind::Write || call.kind == Kind::Reserve || call.kind == Kind::Truncate ||
           call.kind == Kind::Copy || call.kind == Kind::Rename;
}

// Failures that must be reported even when the files look right afterwards: a failed write,
// flush or close of a file written through may lose bytes that only the page cache holds, and
// a failed copy, rename, permission change, growth or cut leaves a file other than the one
// reported. Any other failure may pass unreported when the files come out right, as when
// closing a file that was only read, or when a name looked up is not there anyway.
bool HidesDamage(const std::vector<Call>& journal, const Call& failed)
{
    switch (failed.kind) {
    case Kind::Write:
    case Kind::Sync:
    case Kind::Rename:
    case Kind::Reserve:
    case Kind::Truncate:
    // A clone that fails is copied instead.
    case Kind::Copy: return failed.function != "ioctl";
    // Giving the owners is done where the process may; an access list that cannot be copied
    // leaves the file open to its owner alone. Neither opens the file to anyone more.
    case Kind::Chmod:
        return failed.function != "fchown" && failed.function != "SetOwners" && failed.function != "fsetxattr" &&
               failed.function != "CopyExtendedAttributesTo";
    case Kind::Close: break;
    default: return false;
    }
    // Written since it was opened and not flushed since.
    bool written = false;
    for (const Call& call : journal) {
        if (&call == &failed)
            return written;
        if (call.path == failed.path && (call.kind == Kind::Open || call.kind == Kind::Sync) && !call.failed)
            written = false;
        if (call.path == failed.path && Changes(call) && !call.failed)
            written = true;
    }
    return written;
}

// Collects broken promises, one line per distinct kind of breakage, so a systematic fault shows
// once with the first run that showed it.
class Findings {
public:
    void Add(const std::string& run, const Call* injected, const std::string& promise,
             const std::vector<Call>& journal)
    {
        const std::string key = promise + " [" + (injected ? Describe(*injected) : std::string("no failure")) + "]";
        findings_.try_emplace(key, run + "\n" + Describe(journal));
    }
    std::string Report() const
    {
        std::string report;
        for (const auto& [key, example] : findings_)
            report += key + "\n first seen in " + example + "\n";
        return report;
    }
    bool Empty() const { return findings_.empty(); }

private:
    std::map<std::string, std::string> findings_;
};

using InPlaceApply = ApplyResult (*)(fileio::FileSystem&, const std::string&, const std::string&, bool, ProgressPanel&,
                                     Language, Notices*);
using InPlaceCheck = ApplyResult (*)(fileio::FileSystem&, const std::string&, const std::string&, ProgressPanel&,
                                     Language, Notices*);

struct ApplyCase {
    const char* name;
    Bytes patch;
    Bytes patched; // the target after the patch
    bool makeBackup;
    // The IPS-like formats are all applied in place, each through its own entry.
    InPlaceApply apply = ApplyIPS;
    InPlaceCheck check = CheckIPS;
};

const Bytes kTarget = "0123456789";
const Bytes kGrowing = Patch().record(2, "ab").rle(8, 4, 'Z').eof();
const Bytes kInPlace = Patch().record(0, "xy").record(5, "q").eof();
const Bytes kShrinking = Patch().record(1, "ab").eof(6);
const ApplyCase kApplyCases[] = {
    {"shrinking, with backup", kShrinking, "0ab345", true},
    {"growing, with backup", kGrowing, "01ab4567ZZZZ", true},
    {"growing, without backup", kGrowing, "01ab4567ZZZZ", false},
    {"in place, with backup", kInPlace, "xy234q6789", true},
    {"in place, without backup", kInPlace, "xy234q6789", false},
    {"EBP with a length and metadata, with backup", Patch().record(1, "ab").eof(6).bytes() + R"({"title":"T"})",
     "0ab345", true, ebp::ApplyEBP, ebp::CheckEBP},
    {"IPS32 shrinking, with backup", ips32test::Patch().record(1, "ab").eof(6).bytes(), "0ab345", true,
     ips32::ApplyIPS32, ips32::CheckIPS32},
    {"IPS32 growing, without backup", ips32test::Patch().record(2, "ab").rle(8, 4, 'Z').eof().bytes(),
     "01ab4567ZZZZ", false, ips32::ApplyIPS32, ips32::CheckIPS32},
};

// One apply with the nth call of kind failing, and with the then-th call after it too when then
// is above 0.
Run ApplyOnce(const ApplyCase& c, const std::string& language, Kind kind, int nth, int then, Findings& findings)
{
    testsupport::TempDir folder;
    const std::string target = folder.Path("game.bin");
    const std::string patch = folder.Path("fix.ips");
    const std::string backup = target + ".bak";
    testsupport::WriteFile(target, kTarget);
    testsupport::WriteFile(patch, c.patch);
    const std::size_t descriptors = faultseam::OpenFiles();

    const std::string undo = folder.Path(".torvex2-game.bin.undo");
    testsupport::RecordingPanel panel;
    Run result;
    std::vector<Call> journal;
    Notices notices;
    {
        const Injection injection(kind, nth, then);
        result.message = ShownMessage(
            c.apply(faultseam::Files(), target, patch, c.makeBackup, panel, LanguageFromName(language), &notices),
            LanguageFromName(language));
        journal = injection.Journal();
        result.fired = injection.Fired();
        result.thenFired = injection.ThenFired();
    }
    const std::string& message = result.message;
    const Call* injected = Injected(journal);
    const std::string run = std::string(c.name) + ", " + language + ", " + std::string(faultseam::NameOf(kind)) +
                            " #" + std::to_string(nth) + (then > 0 ? " then #" + std::to_string(then) : "") +
                            ": \"" + message + "\"";
    const auto expect = [&](bool holds, const std::string& promise) {
        if (!holds)
            findings.Add(run, injected, promise, journal);
    };

    expect(panel.Text().empty(), "the panel is empty at every exit");
    expect(faultseam::OpenFiles() == descriptors, "every descriptor is closed");
    expect(Unlocked(target) && Unlocked(patch), "no file stays locked");
    expect(testsupport::ReadFile(patch) == c.patch, "the patch is only read");
    std::vector<std::string> leftovers;
    const bool undoLeft = testsupport::Exists(undo);
    expect(StrayNames(folder.Root(), {"game.bin", "fix.ips", "game.bin.bak", ".torvex2-game.bin.undo"}, journal,
                      leftovers)
               .empty(),
           "no stray file is left");
    const bool backedUp = testsupport::Exists(backup);
    if (backedUp)
        expect(testsupport::ReadFile(backup) == kTarget, "a backup holds the whole old target");
    if (!message.empty()) {
        expect(result.fired, "a run without a failure succeeds");
        expect(InLanguage(message, language), "the message is in the caller's language");
        if (undoLeft) {
            // The undoing, or the removal of a journal cut short, failed as well: a check only
            // tells of a whole journal, and the next apply undoes it before it patches.
            testsupport::RecordingPanel quiet;
            const ApplyResult checked = c.check(faultseam::Files(), target, patch, quiet, Language::English, nullptr);
            const bool halfPatched = checked && checked->failure == ApplyFailure::HalfPatched;
            expect(!checked || halfPatched, "the next check passes or tells of the half-patched file");
            expect(halfPatched || testsupport::ReadFile(target) == kTarget,
                   "a journal cut short leaves the target as it was");
            expect(testsupport::Exists(undo), "a check leaves the journal");
            expect(!c.apply(faultseam::Files(), target, patch, false, quiet, Language::English, nullptr),
                   "the next apply after a failed undoing passes");
            expect(!testsupport::Exists(undo), "the next apply removes the journal");
            expect(testsupport::ReadFile(target) == c.patched, "the next apply patches the file undone");
        } else {
            expect(testsupport::ReadFile(target) == kTarget, "a failed apply leaves the target as it was");
        }
    } else {
        const bool toldUnflushed =
            std::find(notices.begin(), notices.end(), Notice::MayNotBeOnDisk) != notices.end();
        for (const Call* call : AllInjected(journal))
            expect(toldUnflushed || !HidesDamage(journal, *call), "a failure the bytes cannot show is reported");
        expect(testsupport::ReadFile(target) == c.patched, "success leaves the patched bytes");
        expect(backedUp == c.makeBackup, "success makes a backup exactly when asked");
        expect(!undoLeft, "success leaves no journal");
    }
    if (!leftovers.empty()) {
        AgeFiles(leftovers);
        testsupport::WriteFile(target, kTarget);
        testsupport::RecordingPanel quiet;
        expect(!c.apply(faultseam::Files(), target, patch, c.makeBackup, quiet, LanguageFromName(language), nullptr),
               "a run after the failure succeeds");
        expect(std::none_of(leftovers.begin(), leftovers.end(), testsupport::Exists),
               "the next run removes what a failed removal left");
    }
    return result;
}

// Every call failing in turn, and for every run that then fails, each call of its clean-up
// failing as well. Languages matter to the messages only, so the second failures run in English.
template <typename Once>
int Sweep(const std::string& language, Once once)
{
    int runs = 0;
    for (const Kind kind : faultseam::kKinds) {
        for (int nth = 1;; ++nth) {
            const Run single = once(kind, nth, 0);
            if (!single.fired)
                break;
            ++runs;
            if (single.message.empty() || language != "English")
                continue;
            for (int then = 1; once(kind, nth, then).thenFired; ++then)
                ++runs;
        }
    }
    return runs;
}

TEST(ApplyUnderFaults, EveryFailureIsReportedOrHarmlessAndDamagesNothing)
{
    Findings findings;
    int runs = 0;
    for (const ApplyCase& c : kApplyCases)
        for (const std::string& language : kLanguages)
            runs += Sweep(language, [&](Kind kind, int nth, int then) {
                return ApplyOnce(c, language, kind, nth, then, findings);
            });
    EXPECT_TRUE(findings.Empty()) << findings.Report();
    EXPECT_GT(runs, 100) << "the seam saw too few calls: is the seam in place?";
}

struct ChecksummedCase {
    const char* name;
    Bytes file;    // the file the patch is applied to
    Bytes patch;
    Bytes patched; // the file after the patch
    bool makeBackup;
};

// Through the front door, which turns a file back only when asked: the cases in reverse ask.
ApplyOutcome ApplyChecksummedCase(const ChecksummedCase& c, const std::string& target, const std::string& patch,
                                  ProgressPanel& panel, Language language)
{
    return ApplyPatch(faultseam::Files(), target, patch, {.makeBackup = c.makeBackup, .reverse = true}, panel,
                      language);
}

const Bytes kLongSource = testsupport::Pattern(2'500'000);

std::vector<ChecksummedCase> ChecksummedCases()
{
    using testsupport::BpsPatch;
    using testsupport::UpsPatch;
    const Bytes everyKind = "0123xy7893xy7";
    const Bytes bps = BpsPatch(kTarget, everyKind).sourceRead(4).targetRead("xy").sourceCopy(7, 3).targetCopy(3, 4).bytes();
    // Past the engine's buffer, so copies read back what it wrote and what it read of the source.
    const Bytes longTarget = kLongSource.substr(1'000'000) + kLongSource.substr(1'000'000, 1'200'000);
    const Bytes longBps = BpsPatch(kLongSource, longTarget).sourceCopy(1'000'000, 1'500'000).targetCopy(0, 1'200'000).bytes();
    const Bytes ups = UpsPatch::Between(kTarget, "01x345678").bytes();
    const Bytes ppf = testsupport::PpfPatch::Three(true).record(2, "x", "2").record(10, "yz").bytes();
    const Bytes longPpf = testsupport::PpfPatch::One().record(2'000'000, "far").record(7, "near").bytes();
    Bytes longPpfResult = kLongSource;
    longPpfResult.replace(2'000'000, 3, "far").replace(7, 4, "near");
    return {
        {"BPS, with backup", kTarget, bps, everyKind, true},
        {"BPS, without backup", kTarget, bps, everyKind, false},
        {"BPS past one buffer", kLongSource, longBps, longTarget, false},
        {"UPS forward, with backup", kTarget, ups, "01x345678", true},
        {"UPS in reverse", "01x345678", ups, kTarget, false},
        {"PPF growing, with backup", kTarget, ppf, "01x3456789yz", true},
        {"PPF past one buffer", kLongSource, longPpf, longPpfResult, false},
        {"PPF turned back", "01x3456789yz", ppf, kTarget + Bytes(2, '\0'), false},
    };
}

// One BPS or UPS apply with the nth call of kind failing, and with the then-th call after it too
// when then is above 0.
Run ChecksummedApplyOnce(const ChecksummedCase& c, const std::string& language, Kind kind, int nth, int then,
                         Findings& findings)
{
    testsupport::TempDir folder;
    const std::string target = folder.Path("game.bin");
    const std::string patch = folder.Path("fix.patch");
    const std::string backup = target + ".bak";
    testsupport::WriteFile(target, c.file);
    testsupport::WriteFile(patch, c.patch);
    const std::size_t descriptors = faultseam::OpenFiles();

    testsupport::RecordingPanel panel;
    Run result;
    std::vector<Call> journal;
    ApplyOutcome outcome;
    {
        const Injection injection(kind, nth, then);
        outcome = ApplyChecksummedCase(c, target, patch, panel, LanguageFromName(language));
        result.message = ShownMessage(outcome.failure, LanguageFromName(language));
        journal = injection.Journal();
        result.fired = injection.Fired();
        result.thenFired = injection.ThenFired();
    }
    const std::string& message = result.message;
    const Call* injected = Injected(journal);
    const std::string run = std::string(c.name) + ", " + language + ", " + std::string(faultseam::NameOf(kind)) +
                            " #" + std::to_string(nth) + (then > 0 ? " then #" + std::to_string(then) : "") +
                            ": \"" + message + "\"";
    const auto expect = [&](bool holds, const std::string& promise) {
        if (!holds)
            findings.Add(run, injected, promise, journal);
    };

    expect(panel.Text().empty(), "the panel is empty at every exit");
    expect(faultseam::OpenFiles() == descriptors, "every descriptor is closed");
    expect(Unlocked(target) && Unlocked(patch), "no file stays locked");
    expect(testsupport::ReadFile(patch) == c.patch, "the patch is only read");
    std::vector<std::string> leftovers;
    expect(StrayNames(folder.Root(), {"game.bin", "fix.patch", "game.bin.bak"}, journal, leftovers).empty(),
           "no temporary file is left");
    const bool backedUp = testsupport::Exists(backup);
    if (backedUp)
        expect(testsupport::ReadFile(backup) == c.file, "a backup holds the whole old file");
    if (!message.empty()) {
        expect(result.fired, "a run without a failure succeeds");
        expect(InLanguage(message, language), "the message is in the caller's language");
        expect(testsupport::ReadFile(target) == c.file, "a failed apply leaves the file as it was");
    } else {
        const bool toldUnflushed = std::find(outcome.notices.begin(), outcome.notices.end(),
                                             Notice::MayNotBeOnDisk) != outcome.notices.end();
        for (const Call* call : AllInjected(journal))
            expect(toldUnflushed || !HidesDamage(journal, *call), "a failure the bytes cannot show is reported");
        expect(testsupport::ReadFile(target) == c.patched, "success leaves the patched bytes");
        expect(backedUp == c.makeBackup, "success makes a backup exactly when asked");
    }
    if (!leftovers.empty()) {
        AgeFiles(leftovers);
        testsupport::WriteFile(target, c.file);
        testsupport::RecordingPanel quiet;
        expect(!ApplyChecksummedCase(c, target, patch, quiet, LanguageFromName(language)).failure,
               "a run after the failure succeeds");
        expect(std::none_of(leftovers.begin(), leftovers.end(), testsupport::Exists),
               "the next run removes what a failed removal left");
    }
    return result;
}

TEST(ChecksummedApplyUnderFaults, EveryFailureIsReportedOrHarmlessAndLeavesTheFileAsItWas)
{
    Findings findings;
    int runs = 0;
    for (const ChecksummedCase& c : ChecksummedCases())
        for (const std::string& language : kLanguages)
            runs += Sweep(language, [&](Kind kind, int nth, int then) {
                return ChecksummedApplyOnce(c, language, kind, nth, then, findings);
            });
    EXPECT_TRUE(findings.Empty()) << findings.Report();
    EXPECT_GT(runs, 100) << "the seam saw too few calls: is the seam in place?";
}

// VCDIFF patches another tool made, through the same sweep: sections compressed with LZMA, FGK
// and DJW, each window decoded and written beside the file.
std::vector<ChecksummedCase> VcdiffCases()
{
    const std::string fixtures = TORVEX2_PEER_PATCHES;
    const auto pair = [&](const char* name, const std::string& folder, const char* patch, bool backup) {
        return ChecksummedCase{name, testsupport::ReadFile(fixtures + "/" + folder + "/original.bin"),
                               testsupport::ReadFile(fixtures + "/" + folder + "/" + patch),
                               testsupport::ReadFile(fixtures + "/" + folder + "/current.bin"), backup};
    };
    return {
        pair("VCDIFF with LZMA, with backup", "sparse", "maker-c.xdelta", true),
        pair("VCDIFF with FGK", "sparse", "maker-c-fgk.xdelta", false),
        pair("VCDIFF with DJW", "move", "maker-c-djw.xdelta", false),
    };
}

TEST(VcdiffApplyUnderFaults, EveryFailureIsReportedOrHarmlessAndLeavesTheFileAsItWas)
{
    Findings findings;
    int runs = 0;
    for (const ChecksummedCase& c : VcdiffCases())
        for (const std::string& language : kLanguages)
            runs += Sweep(language, [&](Kind kind, int nth, int then) {
                return ChecksummedApplyOnce(c, language, kind, nth, then, findings);
            });
    EXPECT_TRUE(findings.Empty()) << findings.Report();
    EXPECT_GT(runs, 100) << "the seam saw too few calls: is the seam in place?";
}

// Both APS rooms through the same sweep: N64 records over two windows' worth of result, GBA
// blocks forward and turned back.
std::vector<ChecksummedCase> ApsCases()
{
    const Bytes image = referenceapsn64::Z64Image({}, 0x400);
    Bytes changed = image;
    changed.replace(0x200, 3, "new");
    const Bytes n64 = referenceapsn64::Patch::ForCartridge(1, {}, 0x500).Data(0x200, "new").Run(0x480, 'r', 16).Bytes();
    const Bytes grown = *referenceapsn64::Apply(image, n64);
    const Bytes original = testsupport::Pattern(70000);
    Bytes current = original;
    current[10] ^= 1;
    current[69999] ^= 1;
    const Bytes gba = referenceapsgba::Between(original, current);
    return {
        {"N64 APS, with backup", image, n64, grown, true},
        {"GBA APS forward, with backup", original, gba, current, true},
        {"GBA APS turned back", current, gba, original, false},
    };
}

TEST(ApsApplyUnderFaults, EveryFailureIsReportedOrHarmlessAndLeavesTheFileAsItWas)
{
    Findings findings;
    int runs = 0;
    for (const ChecksummedCase& c : ApsCases())
        for (const std::string& language : kLanguages)
            runs += Sweep(language, [&](Kind kind, int nth, int then) {
                return ChecksummedApplyOnce(c, language, kind, nth, then, findings);
            });
    EXPECT_TRUE(findings.Empty()) << findings.Report();
    EXPECT_GT(runs, 100) << "the seam saw too few calls: is the seam in place?";
}

// One series of an IPS and a BPS patch, with a backup, with the nth call of kind failing, and
// with the then-th call after it too when then is above 0: every failure leaves the file as it
// was, whichever patch it met.
Run SeriesApplyOnce(const std::string& language, Kind kind, int nth, int then, Findings& findings)
{
    testsupport::TempDir folder;
    const std::string target = folder.Path("game.bin");
    const std::string backup = target + ".bak";
    const std::vector<std::string> patches = {folder.Path("fix.ips"), folder.Path("fix.bps")};
    const Bytes ips = Patch().record(2, "x").eof();
    const Bytes bps = testsupport::BpsPatch("01x3456789", "01x3456789yz").sourceRead(10).targetRead("yz").bytes();
    const Bytes patched = "01x3456789yz";
    testsupport::WriteFile(target, kTarget);
    testsupport::WriteFile(patches[0], ips);
    testsupport::WriteFile(patches[1], bps);
    const std::size_t descriptors = faultseam::OpenFiles();

    testsupport::RecordingPanel panel;
    Run result;
    std::vector<Call> journal;
    series::SeriesDone done;
    {
        const Injection injection(kind, nth, then);
        const series::SeriesResult failed = series::ApplySeries(faultseam::Files(), target, patches,
                                                                {.makeBackup = true}, done, panel,
                                                                LanguageFromName(language));
        result.message = failed ? series::MessageOf(*failed, LanguageFromName(language)) : "";
        journal = injection.Journal();
        result.fired = injection.Fired();
        result.thenFired = injection.ThenFired();
    }
    const std::string& message = result.message;
    const Call* injected = Injected(journal);
    const std::string run = "series, " + language + ", " + std::string(faultseam::NameOf(kind)) + " #" +
                            std::to_string(nth) + (then > 0 ? " then #" + std::to_string(then) : "") + ": \"" +
                            message + "\"";
    const auto expect = [&](bool holds, const std::string& promise) {
        if (!holds)
            findings.Add(run, injected, promise, journal);
    };

    expect(panel.Text().empty(), "the panel is empty at every exit");
    expect(faultseam::OpenFiles() == descriptors, "every descriptor is closed");
    expect(Unlocked(target) && Unlocked(patches[0]) && Unlocked(patches[1]), "no file stays locked");
    expect(testsupport::ReadFile(patches[0]) == ips && testsupport::ReadFile(patches[1]) == bps,
           "the patches are only read");
    std::vector<std::string> leftovers;
    std::vector<std::string> strays =
        StrayNames(folder.Root(), {"game.bin", "fix.ips", "fix.bps", "game.bin.bak"}, journal, leftovers);
    // The journal of an IPS patch that failed in a working copy and could not undo itself stays
    // for the next run, as beside a file patched in place.
    std::erase_if(strays, [&](const std::string& name) {
        const bool kept = !message.empty() && name.starts_with(".torvex2-.torvex2-game.bin.") && name.ends_with("~.undo");
        if (kept)
            leftovers.push_back(folder.Path(name));
        return kept;
    });
    expect(strays.empty(), "no working copy is left");
    const bool backedUp = testsupport::Exists(backup);
    if (backedUp)
        expect(testsupport::ReadFile(backup) == kTarget, "a backup holds the whole old file");
    if (!message.empty()) {
        expect(result.fired, "a run without a failure succeeds");
        expect(InLanguage(message, language), "the message is in the caller's language");
        expect(testsupport::ReadFile(target) == kTarget, "a failed series leaves the file as it was");
    } else {
        const bool toldUnflushed = std::find(done.notices.begin(), done.notices.end(), Notice::MayNotBeOnDisk)
            != done.notices.end();
        // Working copies (their names hold a '~') are dropped, and the folder is flushed once more
        // after the last rename: what matters is what reaches the file.
        const auto lastRename = std::find_if(journal.rbegin(), journal.rend(),
                                             [](const Call& call) { return call.kind == Kind::Rename; });
        for (const Call* call : AllInjected(journal)) {
            const bool beforeLastRename = lastRename != journal.rend() && call < &*lastRename;
            const bool dropped = call->path.find('~') != std::string::npos
                || (call->kind == Kind::Sync && beforeLastRename
                    && std::filesystem::path(call->path).filename() == folder.Root().filename());
            expect(toldUnflushed || !HidesDamage(journal, *call) || dropped,
                   "a failure the bytes cannot show is reported");
        }
        expect(testsupport::ReadFile(target) == patched, "success leaves the bytes of every patch");
        expect(backedUp, "success makes the backup");
    }
    if (!leftovers.empty()) {
        AgeFiles(leftovers);
        testsupport::WriteFile(target, kTarget);
        testsupport::RecordingPanel quiet;
        expect(!series::ApplySeries(faultseam::Files(), target, patches, {.makeBackup = true}, done, quiet,
                                    LanguageFromName(language)),
               "a run after the failure succeeds");
        expect(std::none_of(leftovers.begin(), leftovers.end(), testsupport::Exists),
               "the next run removes what a failed removal left");
    }
    return result;
}

TEST(SeriesApplyUnderFaults, EveryFailureIsReportedOrHarmlessAndLeavesTheFileAsItWas)
{
    Findings findings;
    int runs = 0;
    for (const std::string& language : kLanguages)
        runs += Sweep(language, [&](Kind kind, int nth, int then) {
            return SeriesApplyOnce(language, kind, nth, then, findings);
        });
    EXPECT_TRUE(findings.Empty()) << findings.Report();
    EXPECT_GT(runs, 100) << "the seam saw too few calls: is the seam in place?";
}

// Anyone may put a name of the temporary files' pattern into a shared folder: the clean-up of
// leftovers looks at each without following links and opens nothing but a regular file, so a
// device, a pipe or a link to anything is neither opened nor removed.
TEST(Leftovers, OnlyRegularFilesAreOpenedAndNoLinkIsFollowed)
{
    testsupport::TempDir folder;
    std::vector<std::string> planted;
    for (const testsupport::Node node : testsupport::Nodes()) {
        planted.push_back(".torvex2-out.ips.Node0" + std::to_string(planted.size()));
        ASSERT_TRUE(testsupport::MakeNode(folder, planted.back(), node)) << testsupport::NameOf(node);
    }
#ifndef _WIN32
    testsupport::WriteFile(folder.Path("elsewhere.bin"), "someone's");
    testsupport::DateFromNow(folder.Path("elsewhere.bin"), -std::chrono::hours(1));
    planted.push_back(".torvex2-out.ips.Link00");
    std::filesystem::create_symlink("elsewhere.bin", folder.Path(planted.back()));
#endif
    std::vector<Call> journal;
    {
        const Injection journalOnly(Kind::Open, 0);
        fileio::ReplacingFile file(faultseam::Files(), folder.Path("out.ips"));
        ASSERT_TRUE(file.IsOpen());
        journal = journalOnly.Journal();
    }
    for (const std::string& name : planted) {
        const std::string path = folder.Path(name);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << name;
        EXPECT_TRUE(std::none_of(journal.begin(), journal.end(),
                                 [&](const Call& call) { return call.kind == Kind::Open && call.path == path; }))
            << name << "\n" << Describe(journal);
    }
#ifndef _WIN32
    EXPECT_EQ(testsupport::ReadFile(folder.Path("elsewhere.bin")), "someone's");
#endif
}

struct MakeFixture {
    const char* name;
    Bytes current;
    Bytes original;
    Bytes patch; // what a make without failures writes
    MakeOptions options = {};
    std::string patchName = "made.ips"; // its extension chooses the format
};

// Whether made, applied to original, gives current, in the format the patch's name chooses.
std::string ReadBackFault(const MakeFixture& f, const Bytes& made)
{
    switch (MadeFormat(f.patchName, std::nullopt)) {
    case PatchFormat::Bps: {
        const auto outcome = referencebps::Apply(f.original, made);
        return outcome.refusal == referencebps::Refusal::None && outcome.patched == f.current ? "" : "BPS read back";
    }
    case PatchFormat::Ups: {
        const auto outcome = referenceups::Apply(f.original, made);
        return outcome.refusal == referenceups::Refusal::None && outcome.patched == f.current ? "" : "UPS read back";
    }
    default:
        return testsupport::ReadingFault(made, f.original, f.current);
    }
}

// A BPS or UPS fixture: what the maker writes without failures is the patch expected.
MakeFixture MadeWithoutFaults(const char* name, const std::string& patchName)
{
    MakeFixture f{name, testsupport::Pattern(1'200'000, 5), testsupport::Pattern(1'000'000), {}, {}, patchName};
    f.current.replace(10, 3, "xyz");
    f.current.insert(600'000, "inserted");
    testsupport::TempDir folder;
    testsupport::WriteFile(folder.Path("new.bin"), f.current);
    testsupport::WriteFile(folder.Path("old.bin"), f.original);
    testsupport::RecordingPanel quiet;
    EXPECT_FALSE(MakePatch(faultseam::Files(), folder.Path("new.bin"), folder.Path("old.bin"), folder.Path(patchName),
                           quiet, Language::English));
    f.patch = testsupport::ReadFile(folder.Path(patchName));
    return f;
}

// Three chunks, with records written from the first one on, so later failures find part of a
// patch already on the disk.
MakeFixture ThreeChunks(const char* name = "three chunks", MakeOptions options = {})
{
    const Bytes original = testsupport::Pattern(1'000'000);
    Bytes current = original + testsupport::Pattern(100'000, 3);
    current[10] = 'x';
    current[600'000] = 'y';
    const Patch patch = Patch()
                            .record(10, "x")
                            .record(600'000, "y")
                            .record(1'000'000, current.substr(1'000'000, 65'535))
                            .record(1'065'535, current.substr(1'065'535))
                            .eof();
    return {name, current, original, patch, options};
}

// The compact writer goes through the same file calls; on these files it makes the same records.
const MakeFixture kMakeFixtures[] = {
    {"one chunk", "ABCxEFGHIJKLMN", "ABCDEFGHIJ", Patch().record(3, "x").record(10, "KLMN").eof()},
    {"shorter", "ABCxEF", "ABCDEFGHIJ", Patch().record(3, "x").eof(6)},
    ThreeChunks(),
    {"one chunk, compact", "ABCxEFGHIJKLMN", "ABCDEFGHIJ", Patch().record(3, "x").record(10, "KLMN").eof(),
     MakeOptions{.compact = true}},
    ThreeChunks("three chunks, compact", MakeOptions{.compact = true}),
    MadeWithoutFaults("BPS", "made.bps"),
    MadeWithoutFaults("UPS", "made.ups"),
};

// What a patch path held before a make: nothing, or an older patch.
const std::optional<Bytes> kOlderPatches[] = {std::nullopt, Bytes("an older patch")};

// Whether the call renamed a file to path: after that only the folder's flush can fail, and the
// finished patch stands at path whatever the outcome.
bool RenamedTo(const std::vector<Call>& journal, const std::string& path)
{
    return std::any_of(journal.begin(), journal.end(),
                       [&](const Call& call) { return call.kind == Kind::Rename && call.path == path && !call.failed; });
}

Run MakeOnce(const MakeFixture& f, const std::optional<Bytes>& older, const std::string& language, Kind kind, int nth,
             int then, Findings& findings)
{
    testsupport::TempDir folder;
    const std::string current = folder.Path("new.bin");
    const std::string original = folder.Path("old.bin");
    const std::string patch = folder.Path(f.patchName);
    testsupport::WriteFile(current, f.current);
    testsupport::WriteFile(original, f.original);
    MakePatchOptions options;
    options.compact = f.options.compact;
    if (older)
        testsupport::WriteFile(patch, *older);
    const std::size_t descriptors = faultseam::OpenFiles();

    testsupport::RecordingPanel panel;
    Run result;
    std::vector<Call> journal;
    Notices notices;
    {
        const Injection injection(kind, nth, then);
        result.message = ShownMessage(
            MakePatch(faultseam::Files(), current, original, patch, panel, LanguageFromName(language), options,
                      &notices),
            LanguageFromName(language));
        journal = injection.Journal();
        result.fired = injection.Fired();
        result.thenFired = injection.ThenFired();
    }
    const std::string& message = result.message;
    const Call* injected = Injected(journal);
    const std::string run = std::string(f.name) + (older ? ", over an older patch, " : ", ") + language + ", " +
                            std::string(faultseam::NameOf(kind)) + " #" + std::to_string(nth) +
                            (then > 0 ? " then #" + std::to_string(then) : "") + ": \"" + message + "\"";
    const auto expect = [&](bool holds, const std::string& promise) {
        if (!holds)
            findings.Add(run, injected, promise, journal);
    };

    expect(panel.Text().empty(), "the panel is empty at every exit");
    expect(faultseam::OpenFiles() == descriptors, "every descriptor is closed");
    expect(Unlocked(current) && Unlocked(original), "no source stays locked");
    expect(!testsupport::Exists(patch) || Unlocked(patch), "the patch does not stay locked");
    expect(testsupport::ReadFile(current) == f.current && testsupport::ReadFile(original) == f.original,
           "the sources are only read");
    std::vector<std::string> leftovers;
    expect(StrayNames(folder.Root(), {"new.bin", "old.bin", f.patchName}, journal, leftovers).empty(),
           "no stray file is left");
    const std::optional<Bytes> made =
        testsupport::Exists(patch) ? std::optional(testsupport::ReadFile(patch)) : std::nullopt;
    if (!message.empty()) {
        expect(result.fired, "a run without a failure succeeds");
        expect(InLanguage(message, language), "the message is in the caller's language");
        if (RenamedTo(journal, patch))
            expect(made == f.patch, "a patch renamed into place is the finished one");
        else
            expect(made == older, "a failed make leaves the patch path as it was");
    } else {
        const bool toldUnflushed =
            std::find(notices.begin(), notices.end(), Notice::MayNotBeOnDisk) != notices.end();
        for (const Call* call : AllInjected(journal))
            expect(toldUnflushed || !HidesDamage(journal, *call), "a failure the bytes cannot show is reported");
        // A failed read of the original counts its whole chunk as changed: larger, still right.
        const bool originalUnread = injected && injected->kind == Kind::Read && injected->path == original;
        expect(made == f.patch || (originalUnread && made), "success leaves the finished patch");
        expect(made && ReadBackFault(f, *made).empty(), "the patch gives the current file under every reading");
    }
    if (!leftovers.empty()) {
        AgeFiles(leftovers);
        testsupport::RecordingPanel quiet;
        expect(!MakePatch(faultseam::Files(), current, original, patch, quiet, LanguageFromName(language), options),
               "a run after the failure succeeds");
        expect(std::none_of(leftovers.begin(), leftovers.end(), testsupport::Exists),
               "the next run removes what a failed removal left");
    }
    return result;
}

TEST(MakeUnderFaults, EveryFailureIsReportedOrHarmlessAndLeavesThePatchPathAsItWas)
{
    Findings findings;
    int runs = 0;
    for (const MakeFixture& fixture : kMakeFixtures)
        for (const auto& older : kOlderPatches)
            for (const std::string& language : kLanguages)
                runs += Sweep(language, [&](Kind kind, int nth, int then) {
                    return MakeOnce(fixture, older, language, kind, nth, then, findings);
                });
    EXPECT_TRUE(findings.Empty()) << findings.Report();
    EXPECT_GT(runs, 20) << "the seam saw too few calls: is the seam in place?";
}

// What is missing for the file at path to be on the disk by the time the journal reaches end:
// a flush after its last write, and, when it got its name by a rename, that flush before the
// rename and a flush of its folder after it. Empty when nothing is missing.
std::string MissingForDurability(const std::vector<Call>& journal, const std::string& path, std::size_t end)
{
    std::size_t renamed = end;
    std::string source;
    for (std::size_t i = 0; i < end; ++i)
        if (journal[i].kind == Kind::Rename && journal[i].path == path && !journal[i].failed) {
            renamed = i;
            source = journal[i].source;
        }
    const auto isFile = [&](const Call& call) { return call.path == path || (!source.empty() && call.path == source); };
    std::size_t lastWrite = 0;
    bool written = false;
    for (std::size_t i = 0; i < end; ++i)
        if (i != renamed && isFile(journal[i]) && Changes(journal[i]) && !journal[i].failed) {
            lastWrite = i;
            written = true;
        }
    const std::size_t flushBy = renamed < end ? renamed : end;
    bool flushed = false;
    for (std::size_t i = written ? lastWrite + 1 : 0; i < flushBy; ++i)
        flushed = flushed || (journal[i].kind == Kind::Sync && isFile(journal[i]) && !journal[i].failed);
    if (!flushed)
        return "no flush of the file after its last write";
    if (renamed == end)
        return {};
    const std::string folder = std::filesystem::path(path).parent_path().string();
    for (std::size_t i = renamed + 1; i < end; ++i)
        if (journal[i].kind == Kind::Sync && journal[i].path == folder && !journal[i].failed)
            return {};
    return "no flush of the folder after the rename";
}

std::size_t FirstChangeOf(const std::vector<Call>& journal, const std::string& path)
{
    for (std::size_t i = 0; i < journal.size(); ++i)
        if (journal[i].path == path && Changes(journal[i]))
            return i;
    return journal.size();
}

// The backup takes the place of the one there only once the target is patched and flushed, and
// before the journal that would undo the target goes: a run stopped in between leaves a backup
// of the whole old target, and the next run undoes the target.
TEST(Durability, TheBackupIsOnDiskBeforeTheJournalGoes)
{
    for (const ApplyCase& c : kApplyCases) {
        if (!c.makeBackup)
            continue;
        testsupport::TempDir folder;
        const std::string target = folder.Path("game.bin");
        testsupport::WriteFile(target, kTarget);
        testsupport::WriteFile(folder.Path("fix.ips"), c.patch);
        testsupport::RecordingPanel panel;
        const Injection journalOnly(Kind::Open, 0);
        ASSERT_EQ(ShownMessage(c.apply(faultseam::Files(), target, folder.Path("fix.ips"), true, panel,
                                       Language::English, nullptr)), "")
            << c.name;
        const auto& journal = journalOnly.Journal();
        const auto journalGoes = std::find_if(journal.begin(), journal.end(), [&](const Call& call) {
            return call.kind == Kind::Unlink && call.path == folder.Path(".torvex2-game.bin.undo");
        });
        ASSERT_NE(journalGoes, journal.end()) << c.name << ": the journal is never removed\n" << Describe(journal);
        const auto end = static_cast<std::size_t>(journalGoes - journal.begin());
        EXPECT_LT(FirstChangeOf(journal, target), end) << c.name << "\n" << Describe(journal);
        EXPECT_EQ(MissingForDurability(journal, target + ".bak", end), "") << c.name << "\n" << Describe(journal);
    }
}

TEST(Durability, ThePatchedTargetIsOnDiskBeforeSuccessIsReported)
{
    for (const ApplyCase& c : kApplyCases) {
        testsupport::TempDir folder;
        const std::string target = folder.Path("game.bin");
        testsupport::WriteFile(target, kTarget);
        testsupport::WriteFile(folder.Path("fix.ips"), c.patch);
        testsupport::RecordingPanel panel;
        const Injection journalOnly(Kind::Open, 0);
        ASSERT_EQ(ShownMessage(c.apply(faultseam::Files(), target, folder.Path("fix.ips"), c.makeBackup, panel,
                                       Language::English, nullptr)), "")
            << c.name;
        const auto& journal = journalOnly.Journal();
        EXPECT_EQ(MissingForDurability(journal, target, journal.size()), "") << c.name << "\n" << Describe(journal);
    }
}

// Closing the target for the backup copy and opening it again by name would let another run
// change it in between, or put another file under the name.
TEST(Holding, TheTargetIsOpenedOnceAndHeldToItsLastWrite)
{
    for (const ApplyCase& c : kApplyCases) {
        testsupport::TempDir folder;
        const std::string target = folder.Path("game.bin");
        testsupport::WriteFile(target, kTarget);
        testsupport::WriteFile(folder.Path("fix.ips"), c.patch);
        testsupport::RecordingPanel panel;
        const Injection journalOnly(Kind::Open, 0);
        ASSERT_EQ(ShownMessage(c.apply(faultseam::Files(), target, folder.Path("fix.ips"), c.makeBackup, panel,
                                       Language::English, nullptr)), "")
            << c.name;
        const auto& journal = journalOnly.Journal();
        const auto opens = std::count_if(journal.begin(), journal.end(), [&](const Call& call) {
            return call.kind == Kind::Open && call.path == target;
        });
        EXPECT_EQ(opens, 1) << c.name << "\n" << Describe(journal);
        const auto close = std::find_if(journal.begin(), journal.end(), [&](const Call& call) {
            return call.kind == Kind::Close && call.path == target;
        });
        EXPECT_GT(close - journal.begin(), static_cast<std::ptrdiff_t>(FirstChangeOf(journal, target)))
            << c.name << "\n" << Describe(journal);
    }
}

// What check prints beside its verdict was once read through openings of its own, before the
// check opened both files again; an apply once looked for a waiting journal through an opening
// of its own. A file with a copier header goes through a working copy: the file itself is still
// opened once (the patch's count is not held there).
TEST(Holding, ACheckAndAnApplyOpenTheFileAndThePatchOnceEach)
{
    const std::string header(512, 'h');
    const struct {
        const char* name;
        std::string target;
        Bytes contents;
        Bytes patch;
        bool patchOnce;
    } cases[] = {
        {"IPS", "game.bin", kTarget, kInPlace, true},
        {"BPS", "game.bin", kTarget, testsupport::BpsPatch(kTarget, "0123xy").sourceRead(4).targetRead("xy").bytes(), true},
        {"UPS", "game.bin", kTarget, testsupport::UpsPatch::Between(kTarget, "01x345678").bytes(), true},
        {"BPS, copier header", "game.smc", header + std::string(1024, 'i'),
         testsupport::BpsPatch(std::string(1024, 'i'), "xy").targetRead("xy").bytes(), false},
    };
    for (const auto& c : cases) {
        testsupport::TempDir folder;
        const std::string target = folder.Path(c.target);
        const std::string patch = folder.Path("fix.patch");
        testsupport::WriteFile(target, c.contents);
        testsupport::WriteFile(patch, c.patch);
        testsupport::RecordingPanel panel;
        const auto opensOf = [](const std::vector<Call>& journal, const std::string& path) {
            return std::count_if(journal.begin(), journal.end(),
                                 [&](const Call& call) { return call.kind == Kind::Open && call.path == path; });
        };
        for (const bool apply : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (apply ? ", apply" : ", check"));
            CheckFigures figures;
            const Injection journalOnly(Kind::Open, 0);
            const ApplyOutcome outcome =
                apply ? ApplyPatches(faultseam::Files(), target, {patch}, {}, panel, Language::English)
                      : CheckPatches(faultseam::Files(), target, {patch}, {}, panel, Language::English, &figures);
            ASSERT_FALSE(outcome.Failed()) << MessageOf(outcome, Language::English);
            EXPECT_TRUE(apply || (figures.target && figures.firstPatch));
            const auto& journal = journalOnly.Journal();
            EXPECT_EQ(opensOf(journal, target), 1) << Describe(journal);
            if (c.patchOnce) {
                EXPECT_EQ(opensOf(journal, patch), 1) << Describe(journal);
            }
        }
    }
}

// The first call of kind about a file whose name starts with name, counted among the calls of
// its kind as an Injection counts them; 0 when there is none.
int NthCallOn(const std::vector<Call>& journal, Kind kind, const std::string& name)
{
    int nth = 0;
    for (const Call& call : journal) {
        if (call.kind != kind)
            continue;
        ++nth;
        if (std::filesystem::path(call.path).filename().string().starts_with(name))
            return nth;
    }
    return 0;
}

// The same, for the last such call.
int LastCallOn(const std::vector<Call>& journal, Kind kind, const std::string& name)
{
    int nth = 0;
    int last = 0;
    for (const Call& call : journal) {
        if (call.kind != kind)
            continue;
        ++nth;
        if (std::filesystem::path(call.path).filename().string().starts_with(name))
            last = nth;
    }
    return last;
}

// A run that fails once it has made its copy of the file, as on a full disk, leaves the backup
// that stood there as it was: also when the new backup is in place and the patched file fails to
// follow it, and nothing is left beside them.
TEST(Backup, AFailedApplyLeavesTheBackupThatStoodThere)
{
    const Bytes oldBackup = "an older backup";
    const Bytes bps = testsupport::BpsPatch(kTarget, "0123xy").sourceRead(4).targetRead("xy").bytes();
    const struct {
        const char* name;
        const char* patchName;
        Bytes patch;
        Kind kind;
        const char* file; // the start of the name of the file whose call fails
        int patchTimes = 1;
        bool lastCall = false; // the last such call, not the first
    } cases[] = {
        {"IPS, room for the records", "fix.ips", kGrowing, Kind::Reserve, "game.bin"},
        {"IPS, a record's write", "fix.ips", kGrowing, Kind::Write, "game.bin"},
        {"IPS, the target's flush", "fix.ips", kGrowing, Kind::Sync, "game.bin"},
        {"IPS, the journal's removal", "fix.ips", kGrowing, Kind::Unlink, ".torvex2-game.bin."},
        {"BPS, the result's write", "fix.bps", bps, Kind::Write, ".torvex2-game.bin."},
        {"BPS, the result's flush", "fix.bps", bps, Kind::Sync, ".torvex2-game.bin."},
        {"BPS, the result's rename", "fix.bps", bps, Kind::Rename, "game.bin", 1, true},
        {"a series, the result's rename", "fix.ips", kGrowing, Kind::Rename, "game.bin", 2, true},
    };
    for (const auto& c : cases) {
        testsupport::TempDir folder;
        const std::string target = folder.Path("game.bin");
        const std::string patch = folder.Path(c.patchName);
        testsupport::WriteFile(patch, c.patch);
        const auto run = [&](int nth) {
            testsupport::WriteFile(target, kTarget);
            testsupport::WriteFile(target + ".bak", oldBackup);
            testsupport::RecordingPanel panel;
            const Injection injection(c.kind, nth);
            const std::vector<std::string> patches(static_cast<std::size_t>(c.patchTimes), patch);
            const bool failed = ApplyPatches(faultseam::Files(), target, patches, {.makeBackup = true}, panel,
                                             Language::English).Failed();
            return std::make_pair(failed, injection.Journal());
        };
        const std::vector<Call> calls = run(0).second;
        const int nth = c.lastCall ? LastCallOn(calls, c.kind, c.file) : NthCallOn(calls, c.kind, c.file);
        ASSERT_GT(nth, 0) << c.name << ": no such call";
        const auto [failed, journal] = run(nth);
        EXPECT_TRUE(failed) << c.name;
        EXPECT_EQ(testsupport::ReadFile(target), kTarget) << c.name;
        EXPECT_EQ(testsupport::ReadFile(target + ".bak"), oldBackup) << c.name << "\n" << Describe(journal);
        EXPECT_EQ(testsupport::NamesIn(folder), (std::vector<std::string>{c.patchName, "game.bin", "game.bin.bak"}))
            << c.name;
    }
}

// A failure of a file's call shows, under the message, the cause the system gives for it: the
// failing file system gives the cause a real failure of its kind has, the link seam the errno,
// which the POSIX file system names.
TEST(CausesUnderFaults, AFailedCallNamesItsCauseUnderTheMessage)
{
    const std::string noSpace = "\nThere is no space left on the disk";
    const std::string denied = "\nPermission denied";
    const std::string ioError = "\nThe disk could not read or write the data (I/O error)";
    const struct {
        const char* name;
        Kind kind;
        const char* file; // the start of the name of the file whose call fails
        bool make;        // a make of made.ips, else an apply to game.bin, with a backup
        std::string expected;
    } cases[] = {
        {"target opening", Kind::Open, "game.bin", false, "Target file opening error" + denied},
        {"room for the records", Kind::Reserve, "game.bin", false, "Target file writing error" + noSpace},
        {"a record's write", Kind::Write, "game.bin", false, "Target file writing error" + noSpace},
        {"the target's flush", Kind::Sync, "game.bin", false, "Target file writing error" + ioError},
        {"the journal's creating", Kind::Open, ".torvex2-game.bin.undo", false, "Target file writing error" + denied},
        {"the journal's write", Kind::Write, ".torvex2-game.bin.undo", false, "Target file writing error" + noSpace},
        {"the backup's creating", Kind::Open, ".torvex2-game.bin.bak", false, "Backup file creating error" + denied},
        {"the patch's reading", Kind::Read, "fix.ips", false, "IPS file structure error" + ioError},
        {"the new file's opening", Kind::Open, "new.bin", true, "New file open error" + denied},
        {"the new file's reading", Kind::Read, "new.bin", true, "New file read error" + ioError},
        {"the patch's creating", Kind::Open, ".torvex2-made.ips", true, "IPS file creating error" + denied},
        {"the patch's write", Kind::Write, ".torvex2-made.ips", true, "IPS file writing error" + noSpace},
        {"the patch's renaming", Kind::Rename, "made.ips", true, "IPS file writing error" + noSpace},
    };
    for (const auto& c : cases) {
        testsupport::TempDir folder;
        const std::string target = folder.Path("game.bin");
        testsupport::WriteFile(folder.Path("fix.ips"), kGrowing);
        testsupport::WriteFile(folder.Path("new.bin"), "0123456789abc");
        testsupport::WriteFile(folder.Path("old.bin"), kTarget);
        const auto run = [&](int nth) {
            testsupport::WriteFile(target, kTarget);
            std::filesystem::remove(testsupport::PathOf(folder.Path("made.ips")));
            testsupport::RecordingPanel panel;
            const Injection injection(c.kind, nth);
            const std::string message =
                c.make ? ShownMessage(MakeIPS(faultseam::Files(), folder.Path("new.bin"), folder.Path("old.bin"),
                                              folder.Path("made.ips"), panel, Language::English))
                       : ShownMessage(ApplyIPS(faultseam::Files(), target, folder.Path("fix.ips"), true, panel,
                                               Language::English));
            return std::make_pair(message, injection.Journal());
        };
        const int nth = NthCallOn(run(0).second, c.kind, c.file);
        ASSERT_GT(nth, 0) << c.name << ": no such call";
        const auto [message, journal] = run(nth);
        EXPECT_EQ(message, c.expected) << c.name << "\n" << Describe(journal);
    }
}

TEST(Durability, AMadePatchIsOnDiskBeforeSuccessIsReported)
{
    const MakeFixture& f = kMakeFixtures[0];
    testsupport::TempDir folder;
    testsupport::WriteFile(folder.Path("new.bin"), f.current);
    testsupport::WriteFile(folder.Path("old.bin"), f.original);
    testsupport::RecordingPanel panel;
    const Injection journalOnly(Kind::Open, 0);
    ASSERT_EQ(ShownMessage(MakeIPS(faultseam::Files(), folder.Path("new.bin"), folder.Path("old.bin"),
                                   folder.Path("made.ips"), panel, Language::English)), "");
    const auto& journal = journalOnly.Journal();
    EXPECT_EQ(MissingForDurability(journal, folder.Path("made.ips"), journal.size()), "") << Describe(journal);
}

} // namespace
