// Runs a small apply and a small make once for every file operation they make, with that one
// operation failing, and checks each time that the failure is reported in the caller's language
// or does not matter, that nothing is left open, locked or lying about, and that no file is
// damaged: the target is untouched until the first write, a backup is complete, and a patch is
// either finished, the empty patch the failure calls for, or gone.
#include "apply_ips.h"
#include "fault_seam.h"
#include "make_ips.h"
#include "reference_ips.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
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

const std::string kLanguages[] = {"English", "Thai"};

std::size_t OpenDescriptors()
{
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

// Whether the file can be opened and locked again, as the next run of the program would.
bool Unlocked(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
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

std::string Describe(const Call& call)
{
    return std::string(call.function) + " on " + std::filesystem::path(call.path).filename().string();
}

std::string Describe(const std::vector<Call>& journal)
{
    std::ostringstream out;
    for (const Call& call : journal)
        out << "  " << Describe(call) << (call.injected ? "  <- failed here" : call.failed ? "  (failed)" : "") << "\n";
    return out.str();
}

bool Changes(const Call& call)
{
    return call.kind == Kind::Write || call.kind == Kind::Reserve || call.kind == Kind::Truncate ||
           call.kind == Kind::Copy || call.kind == Kind::Rename;
}

// Whether a call before the injected one changed the file at path.
bool ChangedBeforeFailure(const std::vector<Call>& journal, const std::string& path)
{
    for (const Call& call : journal) {
        if (call.injected)
            return false;
        if (!call.failed && Changes(call) && call.path == path)
            return true;
    }
    return false;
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
    case Kind::Copy:
    case Kind::Chmod: return true;
    case Kind::Close: break;
    default: return false;
    }
    bool written = false;
    for (const Call& call : journal) {
        if (&call == &failed)
            return written;
        if (call.path == failed.path && call.kind == Kind::Open && !call.failed)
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

struct ApplyCase {
    const char* name;
    Bytes patch;
    Bytes patched; // the target after the patch
    bool makeBackup;
};

const Bytes kTarget = "0123456789";
const Bytes kGrowing = Patch().record(2, "ab").rle(8, 4, 'Z').eof();
const Bytes kInPlace = Patch().record(0, "xy").record(5, "q").eof();
const ApplyCase kApplyCases[] = {
    {"growing, with backup", kGrowing, "01ab4567ZZZZ", true},
    {"growing, without backup", kGrowing, "01ab4567ZZZZ", false},
    {"in place, with backup", kInPlace, "xy234q6789", true},
    {"in place, without backup", kInPlace, "xy234q6789", false},
};

// One apply with the nth call of kind failing; false once a run no longer reaches that call.
bool ApplyOnce(const ApplyCase& c, const std::string& language, Kind kind, int nth, Findings& findings)
{
    testsupport::TempDir folder;
    const std::string target = folder.Path("game.bin");
    const std::string patch = folder.Path("fix.ips");
    const std::string backup = target + ".bak";
    testsupport::WriteFile(target, kTarget);
    testsupport::WriteFile(patch, c.patch);
    const std::size_t descriptors = OpenDescriptors();

    testsupport::RecordingPanel panel;
    std::string message;
    std::vector<Call> journal;
    bool fired = false;
    {
        const Injection injection(kind, nth);
        message = ApplyIPS(target, patch, c.makeBackup, panel, language);
        journal = injection.Journal();
        fired = injection.Fired();
    }
    const Call* injected = Injected(journal);
    const std::string run = std::string(c.name) + ", " + language + ", " + std::string(faultseam::NameOf(kind)) +
                            " #" + std::to_string(nth) + ": \"" + message + "\"";
    const auto expect = [&](bool holds, const std::string& promise) {
        if (!holds)
            findings.Add(run, injected, promise, journal);
    };

    expect(panel.Text().empty(), "the panel is empty at every exit");
    expect(OpenDescriptors() == descriptors, "every descriptor is closed");
    expect(Unlocked(target) && Unlocked(patch), "no file stays locked");
    expect(testsupport::ReadFile(patch) == c.patch, "the patch is only read");
    const std::set<std::string> allowed{"game.bin", "fix.ips", "game.bin.bak"};
    const auto names = NamesIn(folder.Root());
    expect(std::includes(allowed.begin(), allowed.end(), names.begin(), names.end()), "no stray file is left");
    const bool backedUp = testsupport::Exists(backup);
    if (backedUp)
        expect(testsupport::ReadFile(backup) == kTarget, "a backup holds the whole old target");
    if (!message.empty()) {
        expect(fired, "a run without a failure succeeds");
        expect(InLanguage(message, language), "the message is in the caller's language");
        if (!ChangedBeforeFailure(journal, target))
            expect(testsupport::ReadFile(target) == kTarget, "a failure before the first write leaves the target as it was");
        else if (c.makeBackup)
            expect(backedUp, "a target that was written into has its backup");
    } else {
        expect(!fired || !HidesDamage(journal, *injected), "a failure the bytes cannot show is reported");
        expect(testsupport::ReadFile(target) == c.patched, "success leaves the patched bytes");
        expect(backedUp == c.makeBackup, "success makes a backup exactly when asked");
    }
    return fired;
}

TEST(ApplyUnderFaults, EveryFailureIsReportedOrHarmlessAndDamagesNothing)
{
    Findings findings;
    int runs = 0;
    for (const ApplyCase& c : kApplyCases)
        for (const std::string& language : kLanguages)
            for (const Kind kind : faultseam::kKinds)
                for (int nth = 1; ApplyOnce(c, language, kind, nth, findings); ++nth)
                    ++runs;
    EXPECT_TRUE(findings.Empty()) << findings.Report();
    EXPECT_GT(runs, 100) << "the seam saw too few calls: is the test linked with the wraps?";
}

struct MakeFixture {
    const char* name;
    Bytes current;
    Bytes original;
    Bytes patch; // what a make without failures writes
};

// Three chunks, with records written from the first one on, so later failures find part of a
// patch already on the disk.
MakeFixture ThreeChunks()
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
    return {"three chunks", current, original, patch};
}

const MakeFixture kMakeFixtures[] = {
    {"one chunk", "ABCxEFGHIJKLMN", "ABCDEFGHIJ", Patch().record(3, "x").record(10, "KLMN").eof()},
    ThreeChunks(),
};

// The patch a failed make leaves, by its message: the empty patch after the writer could not
// start or a source could not be opened (none at all when the patch file itself could not be
// opened), and no patch after any later failure, so that nobody applies half a patch.
bool PatchAsTheFailureCallsFor(const std::string& message, const std::string& language, const std::string& path)
{
    const bool thai = language == "Thai";
    const std::string creating = thai ? "ไม่สร้างสร้างตัว IPS ได้\nชื่อของตัวIPSอาจไม่ถูกต้อง"
                                      : "IPS file creating error\nFile name may not valid.";
    const std::string memory = thai ? "หน่วยความจำไม่พอ" : "Not enough memory\n65,535 bytes required.";
    const std::string currentOpen = thai ? "เปิดแฟ้มที่แก้แล้วไม่ได้" : "New file open error";
    const std::string originalOpen = thai ? "เปิดแฟ้มต้นฉบับไม่ได้" : "Old file open error";
    const bool exists = testsupport::Exists(path);
    const bool empty = exists && testsupport::ReadFile(path) == Bytes(ips::kHeader) + Bytes(ips::kFooter);
    if (message == creating || message == memory)
        return !exists || empty;
    if (message == currentOpen || message == originalOpen)
        return empty;
    return !exists;
}

bool MakeOnce(const MakeFixture& f, const std::string& language, Kind kind, int nth, Findings& findings)
{
    testsupport::TempDir folder;
    const std::string current = folder.Path("new.bin");
    const std::string original = folder.Path("old.bin");
    const std::string patch = folder.Path("made.ips");
    testsupport::WriteFile(current, f.current);
    testsupport::WriteFile(original, f.original);
    const std::size_t descriptors = OpenDescriptors();

    testsupport::RecordingPanel panel;
    std::string message;
    std::vector<Call> journal;
    bool fired = false;
    {
        const Injection injection(kind, nth);
        message = MakeIPS(current, original, patch, panel, language);
        journal = injection.Journal();
        fired = injection.Fired();
    }
    const Call* injected = Injected(journal);
    const std::string run = std::string(f.name) + ", " + language + ", " + std::string(faultseam::NameOf(kind)) + " #" +
                            std::to_string(nth) + ": \"" + message + "\"";
    const auto expect = [&](bool holds, const std::string& promise) {
        if (!holds)
            findings.Add(run, injected, promise, journal);
    };

    expect(panel.Text().empty(), "the panel is empty at every exit");
    expect(OpenDescriptors() == descriptors, "every descriptor is closed");
    expect(Unlocked(current) && Unlocked(original), "no source stays locked");
    expect(!testsupport::Exists(patch) || Unlocked(patch), "the patch does not stay locked");
    expect(testsupport::ReadFile(current) == f.current && testsupport::ReadFile(original) == f.original,
           "the sources are only read");
    const std::set<std::string> allowed{"new.bin", "old.bin", "made.ips"};
    const auto names = NamesIn(folder.Root());
    expect(std::includes(allowed.begin(), allowed.end(), names.begin(), names.end()), "no stray file is left");
    if (!message.empty()) {
        expect(fired, "a run without a failure succeeds");
        expect(InLanguage(message, language), "the message is in the caller's language");
        expect(PatchAsTheFailureCallsFor(message, language, patch), "a failed make leaves the patch its failure calls for");
    } else {
        expect(!fired || !HidesDamage(journal, *injected), "a failure the bytes cannot show is reported");
        // A failed read of the original counts its whole chunk as changed: larger, still right.
        const bool originalUnread = injected && injected->kind == Kind::Read && injected->path == original;
        const Bytes made = testsupport::ReadFile(patch);
        expect(made == f.patch || (originalUnread && referenceips::Apply(f.original, made).patched == f.current),
               "success leaves the finished patch");
    }
    return fired;
}

TEST(MakeUnderFaults, EveryFailureIsReportedOrHarmlessAndLeavesNoHalfPatch)
{
    Findings findings;
    int runs = 0;
    for (const MakeFixture& fixture : kMakeFixtures)
        for (const std::string& language : kLanguages)
            for (const Kind kind : faultseam::kKinds)
                for (int nth = 1; MakeOnce(fixture, language, kind, nth, findings); ++nth)
                    ++runs;
    EXPECT_TRUE(findings.Empty()) << findings.Report();
    EXPECT_GT(runs, 20) << "the seam saw too few calls: is the test linked with the wraps?";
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

TEST(Durability, TheBackupIsOnDiskBeforeTheTargetIsWrittenInto)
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
        ASSERT_EQ(ApplyIPS(target, folder.Path("fix.ips"), true, panel, "English"), "") << c.name;
        const auto& journal = journalOnly.Journal();
        const std::size_t firstWrite = FirstChangeOf(journal, target);
        ASSERT_LT(firstWrite, journal.size()) << c.name << ": the target is never written\n" << Describe(journal);
        EXPECT_EQ(MissingForDurability(journal, target + ".bak", firstWrite), "") << c.name << "\n" << Describe(journal);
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
    ASSERT_EQ(MakeIPS(folder.Path("new.bin"), folder.Path("old.bin"), folder.Path("made.ips"), panel, "English"), "");
    const auto& journal = journalOnly.Journal();
    EXPECT_EQ(MissingForDurability(journal, folder.Path("made.ips"), journal.size()), "") << Describe(journal);
}

} // namespace
