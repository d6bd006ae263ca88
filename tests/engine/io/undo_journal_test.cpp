// The journal an interrupted in-place apply leaves beside its file: believed and undone only when
// no one else can have written it and it belongs to the file as it is now; only told of by a
// check; and undone first by every run that writes the file.
#include "engine/apply_patch.h"
#include "engine/io/undo_journal.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using testsupport::BpsPatch;
using testsupport::Bytes;
using testsupport::Patch;
using testsupport::ReadFile;
using testsupport::RecordingPanel;
using testsupport::TempDir;
using testsupport::UpsPatch;
using testsupport::WriteFile;
namespace fs = std::filesystem;

const Bytes kOriginal = testsupport::Pattern(4096, 3);
const Bytes kPatch = Patch().record(10, "ABCD").record(2000, "xyz").eof();

Bytes Patched()
{
    Bytes bytes = kOriginal;
    bytes.replace(10, 4, "ABCD");
    bytes.replace(2000, 3, "xyz");
    return bytes;
}

// A journal as a run stopped part-way leaves it: the old bytes of what the patch writes, and
// the file with the first record written. The journal is written by the engine itself, and
// kept before its owner undoes the writing.
struct Leftover {
    Bytes journal;
    Bytes file;
};

// On Windows the journal and the file are held unshared while the run lives, so no copy of them
// can be taken there: the tests that need a leftover run on POSIX, and the fault sweep covers
// the Windows journal.
#ifdef _WIN32
#define NEEDS_A_LEFTOVER() GTEST_SKIP() << "a journal is held unshared while its run lives, so no copy of it can be left"
#else
#define NEEDS_A_LEFTOVER()
#endif

Leftover LeaveJournal(const std::string& target)
{
    WriteFile(target, kOriginal);
    const std::string resolved = fileio::ResolvedPath(testsupport::Files(), target);
    Leftover left;
    fileio::File file = fileio::File::Open(testsupport::Files(), target, fileio::Access::ReadWrite);
    {
        const std::vector<fileio::ByteRange> ranges{{10, 4}, {2000, 3}};
        fileio::UndoJournal journal(testsupport::Files(), resolved, file, ranges, ranges, 4096, 4096);
        EXPECT_TRUE(journal.IsOpen());
        file.WriteAt("AB", 2, 10);
        left.journal = ReadFile(fileio::UndoJournalPath(resolved));
        left.file = ReadFile(target);
    }
    file.Close();
    WriteFile(target, left.file);
    // Made as the engine makes a journal, closed to all but this user on every platform.
    fileio::CreateFailure failure{};
    fileio::File journal = fileio::File::CreatePrivate(testsupport::Files(), fileio::UndoJournalPath(resolved),
                                                       failure);
    EXPECT_TRUE(journal.IsOpen() && journal.Write(left.journal.data(), static_cast<std::int64_t>(left.journal.size())));
    return left;
}

// journal with its checksum made right again after a change to its body.
Bytes Resealed(Bytes journal)
{
    journal.resize(journal.size() - 4);
    const std::uint32_t crc = referencecrc::Crc32(journal);
    for (int i = 0; i < 4; ++i)
        journal.push_back(static_cast<char>(crc >> (8 * i)));
    return journal;
}

// journal with the 8-byte number at offset replaced.
Bytes WithNumber(Bytes journal, std::size_t offset, std::uint64_t number)
{
    for (int i = 0; i < 8; ++i)
        journal[offset + i] = static_cast<char>(number >> (8 * i));
    return Resealed(journal);
}

constexpr std::size_t kOldLengthAt = 8 + 16;
constexpr std::size_t kFirstEntryLengthAt = 8 + 48 + 8;

ApplyOutcome Check(const std::string& target, const std::string& patch)
{
    RecordingPanel panel;
    return CheckPatch(testsupport::Files(), target, patch, panel, Language::English);
}

ApplyOutcome Apply(const std::string& target, const std::string& patch, ApplyOptions options = {})
{
    RecordingPanel panel;
    return ApplyPatches(testsupport::Files(), target, {patch}, options, panel, Language::English);
}

bool Told(const ApplyOutcome& outcome, Notice notice)
{
    return std::find(outcome.notices.begin(), outcome.notices.end(), notice) != outcome.notices.end();
}

TEST(UndoJournal, AJournalOfOursIsOnlyToldOfByACheckAndUndoneByTheNextApply)
{
    NEEDS_A_LEFTOVER();
    TempDir dir;
    const std::string target = dir.Path("save.bin");
    const std::string patch = dir.Path("p.ips");
    WriteFile(patch, kPatch);
    const Leftover left = LeaveJournal(target);
    const std::string journal = dir.Path(".torvex2-save.bin.undo");

    const ApplyOutcome checked = Check(target, patch);
    ASSERT_TRUE(checked.failure);
    EXPECT_EQ(checked.failure->failure, ApplyFailure::HalfPatched);
    EXPECT_EQ(MessageOf(checked, Language::English),
              "This file was left half-patched by an interrupted run; the next apply will restore it first");
    EXPECT_EQ(ReadFile(target), left.file) << "a check writes nothing";
    EXPECT_EQ(ReadFile(journal), left.journal);
    RecordingPanel panel;
    const ApplyOutcome checkedAsSeries =
        CheckPatches(testsupport::Files(), target, {patch, patch}, {}, panel, Language::English);
    ASSERT_TRUE(checkedAsSeries.failure);
    EXPECT_EQ(checkedAsSeries.failure->failure, ApplyFailure::HalfPatched);
    EXPECT_EQ(ReadFile(target), left.file) << "nor does a check of several patches";
    EXPECT_EQ(ReadFile(journal), left.journal);

    const ApplyOutcome applied = Apply(target, patch);
    EXPECT_FALSE(applied.failure) << MessageOf(applied, Language::English);
    EXPECT_TRUE(Told(applied, Notice::InterruptedPatchUndone));
    EXPECT_EQ(ReadFile(target), Patched());
    EXPECT_FALSE(testsupport::Exists(journal));
}

// What someone else may put at the journal's name, or what no longer fits the file: each is left
// where it is, the file as it was, and both a check and an apply say so.
TEST(UndoJournal, ALeftoverNotOursToTrustIsLeftAloneAndTold)
{
    NEEDS_A_LEFTOVER();
    struct Case {
        const char* name;
        std::function<void(const std::string& target, const std::string& journal, const Leftover&)> plant;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"readable by others",
         [](const std::string&, const std::string& journal, const Leftover&) {
             fs::permissions(testsupport::PathOf(journal), fs::perms::others_read, fs::perm_options::add);
         }},
        {"for another file",
         [](const std::string&, const std::string& journal, const Leftover& left) {
             WriteFile(journal, WithNumber(left.journal, 8 + 8, 1234567));
         }},
        {"for the file before it was replaced",
         [](const std::string& target, const std::string&, const Leftover& left) {
             WriteFile(target + ".new", left.file);
             fs::rename(testsupport::PathOf(target + ".new"), testsupport::PathOf(target));
         }},
        {"for a length the file never had",
         [](const std::string& target, const std::string&, const Leftover& left) {
             WriteFile(target, left.file + "longer since");
         }},
        {"stretching the file to 1 TiB",
         [](const std::string&, const std::string& journal, const Leftover& left) {
             WriteFile(journal, WithNumber(left.journal, kOldLengthAt, std::uint64_t{1} << 40));
         }},
        {"an entry past the old end",
         [](const std::string&, const std::string& journal, const Leftover& left) {
             WriteFile(journal, WithNumber(left.journal, kFirstEntryLengthAt, 5000));
         }},
#ifndef _WIN32
        {"a link to a journal",
         [](const std::string&, const std::string& journal, const Leftover&) {
             fs::rename(testsupport::PathOf(journal), testsupport::PathOf(journal + ".real"));
             fs::create_symlink(testsupport::PathOf(journal + ".real"), testsupport::PathOf(journal));
         }},
        {"a second name of another file",
         [](const std::string&, const std::string& journal, const Leftover&) {
             fs::create_hard_link(testsupport::PathOf(journal), testsupport::PathOf(journal + ".other"));
         }},
        {"written by another user",
         [](const std::string&, const std::string& journal, const Leftover&) {
             ASSERT_EQ(::chown(journal.c_str(), 65534, 65534), 0);
         },
         true},
        // As a second user would in a folder open to all: that user writes the journal.
        {"planted by another user in a folder open to all",
         [](const std::string&, const std::string& journal, const Leftover& left) {
             const fs::path folder = testsupport::PathOf(journal).parent_path();
             fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
             WriteFile(journal + ".copy", left.journal);
             fs::remove(testsupport::PathOf(journal));
             const std::string plant = "runuser -u nobody -- sh -c 'cp \"" + journal + ".copy\" \"" + journal +
                                       "\" && chmod 600 \"" + journal + "\"'";
             ASSERT_EQ(std::system(plant.c_str()), 0) << plant;
             fs::remove(testsupport::PathOf(journal + ".copy"));
         },
         true},
        {"written by another user, cutting the file to nothing",
         [](const std::string&, const std::string& journal, const Leftover& left) {
             Bytes empty = left.journal.substr(0, 8 + 48);
             empty += Bytes(8, '\0') + Bytes(4, '\0');
             WriteFile(journal, Resealed(WithNumber(WithNumber(empty, kOldLengthAt, 0), kOldLengthAt + 8, 0)));
             ASSERT_EQ(::chown(journal.c_str(), 65534, 65534), 0);
         },
         true},
#endif
    };
    for (const Case& c : cases) {
#ifndef _WIN32
        if (c.needsRoot && ::geteuid() != 0)
            continue; // only root can give a file to another user
#endif
        TempDir dir;
        const std::string target = dir.Path("save.bin");
        const std::string patch = dir.Path("p.ips");
        const std::string journal = dir.Path(".torvex2-save.bin.undo");
        WriteFile(patch, kPatch);
        const Leftover left = LeaveJournal(target);
        c.plant(target, journal, left);
        const Bytes file = ReadFile(target);
        const Bytes planted = ReadFile(journal);
        const auto names = testsupport::NamesIn(dir);
        for (const bool checking : {true, false}) {
            const ApplyOutcome outcome = checking ? Check(target, patch) : Apply(target, patch);
            const char* run = checking ? "check" : "apply";
            ASSERT_TRUE(outcome.failure) << c.name << ", " << run;
            EXPECT_EQ(MessageOf(outcome, Language::English),
                      "A leftover file beside it (.torvex2-save.bin.undo) is not ours to trust; the file was not "
                      "changed")
                << c.name << ", " << run;
            EXPECT_EQ(ReadFile(target), file) << c.name << ", " << run;
            EXPECT_EQ(ReadFile(journal), planted) << c.name << ", " << run;
            EXPECT_EQ(testsupport::NamesIn(dir), names) << c.name << ", " << run;
        }
    }
}

TEST(UndoJournal, TheUntrustedLeftoverIsToldInThai)
{
    NEEDS_A_LEFTOVER();
    TempDir dir;
    const std::string target = dir.Path("save.bin");
    const std::string patch = dir.Path("p.ips");
    WriteFile(patch, kPatch);
    LeaveJournal(target);
    fs::permissions(testsupport::PathOf(dir.Path(".torvex2-save.bin.undo")), fs::perms::others_read,
                    fs::perm_options::add);
    RecordingPanel panel;
    const ApplyOutcome outcome = CheckPatch(testsupport::Files(), target, patch, panel, Language::Thai);
    EXPECT_EQ(MessageOf(outcome, Language::Thai),
              "แฟ้มที่ค้างอยู่ข้างแฟ้มนี้ (.torvex2-save.bin.undo) ไม่ใช่ของเราจึงเชื่อถือไม่ได้ และไม่ได้แก้ไขแฟ้ม");
}

// Whatever writes the file next, the stopped run is undone first, so the journal cannot later
// put its old bytes into what that run made.
TEST(UndoJournal, EveryRunThatWritesTheFileUndoesTheJournalWaitingForItFirst)
{
    NEEDS_A_LEFTOVER();
    const Bytes changed = kOriginal.substr(0, 100) + "new";
    struct Case {
        const char* name;
        Bytes patch;
        ApplyOptions options;
        Bytes result;
        const char* through = "save.bin"; // the name the run is given
    };
    Bytes headerChanged = kOriginal;
    headerChanged[7] = 'H';
    const Case cases[] = {
        {"an IPS apply through another hard link", kPatch, {}, Patched(), "other name.bin"},
        {"a BPS apply", BpsPatch(kOriginal, changed).sourceRead(100).targetRead("new").bytes(), {}, changed},
        {"a UPS apply", UpsPatch::Between(kOriginal, changed).bytes(), {}, changed},
        {"a run with a header added", Patch().record(512 + 7, "H").eof(), {.header = series::HeaderChoice::Add},
         headerChanged},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string target = dir.Path("save.bin");
        const std::string patch = dir.Path("p.patch");
        WriteFile(patch, c.patch);
        LeaveJournal(target);
        const std::string through = dir.Path(c.through);
        if (through != target)
            fs::create_hard_link(testsupport::PathOf(target), testsupport::PathOf(through));

        const ApplyOutcome applied = Apply(through, patch, c.options);
        EXPECT_FALSE(applied.failure) << c.name << ": " << MessageOf(applied, Language::English);
        EXPECT_TRUE(Told(applied, Notice::InterruptedPatchUndone)) << c.name;
        EXPECT_EQ(ReadFile(target), c.result) << c.name;
        EXPECT_FALSE(testsupport::Exists(dir.Path(".torvex2-save.bin.undo"))) << c.name;
        WriteFile(dir.Path("nothing.ips"), Patch().eof());
        EXPECT_FALSE(Check(target, dir.Path("nothing.ips")).failure) << c.name;
        EXPECT_EQ(ReadFile(target), c.result) << c.name << ": the check puts nothing back";
    }
}

} // namespace
