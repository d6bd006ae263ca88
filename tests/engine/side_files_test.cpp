// What a run keeps beside the file it patches: who may read it while the run lasts, and what
// becomes of it after a run that was killed.
#include "engine/apply_patch.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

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
using testsupport::TempDir;
using testsupport::WriteFile;

const Bytes kFile = testsupport::Pattern(3 << 20);
const Bytes kPatched = Bytes(1, 'x') + kFile.substr(1);

bool IsSideName(const std::string& name)
{
    return name.starts_with(".torvex2-");
}

#ifndef _WIN32
// A panel that, whenever the run lets it, looks at the permission bits of every side file in
// the folder.
class SideFileWatch : public testsupport::RecordingPanel {
public:
    explicit SideFileWatch(const TempDir& folder) : folder_(folder) {}

    void ProcessMessages() override
    {
        for (const std::string& name : testsupport::NamesIn(folder_)) {
            struct stat status {};
            if (IsSideName(name) && ::lstat(folder_.Path(name).c_str(), &status) == 0)
                seen.push_back({name, status.st_mode & 07777});
        }
    }

    std::vector<std::pair<std::string, unsigned>> seen;

private:
    const TempDir& folder_;
};

// A secret's working copies, its journal and the result built beside it hold its bytes: none
// is readable by others for a moment, whatever the umask would give.
TEST(SideFiles, AreOwnerOnlyWhileTheRunLasts)
{
    struct Case {
        const char* what;
        std::vector<std::string> patches;
    };
    const std::vector<Case> cases = {
        {"an IPS patch then a BPS one, through working copies", {"x.ips", "x_to_y.bps"}},
        {"a BPS patch, its result built beside the file", {"x.bps"}},
    };
    const mode_t umaskBefore = ::umask(0);
    for (const Case& c : cases) {
        TempDir dir;
        const std::string target = dir.Path("secret.bin");
        WriteFile(target, kFile);
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        WriteFile(dir.Path("x.ips"), Patch().record(0, "x").eof());
        WriteFile(dir.Path("x.bps"), BpsPatch(kFile, kPatched).targetRead("x").sourceCopy(1, kFile.size() - 1).bytes());
        const Bytes y = Bytes(1, 'y') + kFile.substr(1);
        WriteFile(dir.Path("x_to_y.bps"),
                  BpsPatch(kPatched, y).targetRead("y").sourceCopy(1, kFile.size() - 1).bytes());
        std::vector<std::string> patches;
        for (const std::string& name : c.patches)
            patches.push_back(dir.Path(name));
        SideFileWatch watch(dir);
        const ApplyOutcome outcome = ApplyPatches(testsupport::Files(), target, patches, {}, watch, Language::English);
        EXPECT_FALSE(outcome.Failed()) << c.what << ": " << MessageOf(outcome, Language::English);
        EXPECT_FALSE(watch.seen.empty()) << c.what;
        for (const auto& [name, mode] : watch.seen)
            EXPECT_EQ(mode & 077, 0u) << c.what << ": " << name << " was " << std::oct << mode;
    }
    ::umask(umaskBefore);
}

// One rule for every format: a result that is a new file never takes setuid or setgid, and says
// so; a file written in place stays the file it was. A file with other names is written in place
// or refused, never parted from them.
TEST(SideFiles, OneRuleForSetIdBitsAndHardLinksInEveryFormat)
{
    struct Case {
        const char* what;
        std::vector<std::string> patches;
        bool newFile;
    };
    const std::vector<Case> cases = {
        {"IPS, in place", {"x.ips"}, false},
        {"BPS, a new file", {"x.bps"}, true},
        {"a series, a new file", {"x.ips", "x.ips"}, true},
    };
    const std::string linked =
        "This file has other names (hard links), which the patched file would be parted from; the file was not "
        "changed";
    for (const Case& c : cases) {
        TempDir dir;
        const std::string target = dir.Path("tool");
        WriteFile(dir.Path("x.ips"), Patch().record(0, "x").eof());
        WriteFile(dir.Path("x.bps"), BpsPatch("ABCDEFGH", "xBCDEFGH").targetRead("x").sourceCopy(1, 7).bytes());
        std::vector<std::string> patches;
        for (const std::string& name : c.patches)
            patches.push_back(dir.Path(name));
        testsupport::RecordingPanel panel;

        WriteFile(target, "ABCDEFGH");
        ASSERT_EQ(::chmod(target.c_str(), 04750), 0);
        const ApplyOutcome setId = ApplyPatches(testsupport::Files(), target, patches, {}, panel, Language::English);
        EXPECT_FALSE(setId.Failed()) << c.what << ": " << MessageOf(setId, Language::English);
        EXPECT_EQ(setId.notices, c.newFile ? Notices{Notice::SetIdBitsDropped} : Notices{}) << c.what;
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        if (c.newFile) {
            EXPECT_EQ(status.st_mode & 07777, 0750u) << c.what;
        }

        WriteFile(target, "ABCDEFGH");
        const std::string otherName = dir.Path("tool-link");
        ASSERT_EQ(::link(target.c_str(), otherName.c_str()), 0);
        const ApplyOutcome outcome = ApplyPatches(testsupport::Files(), target, patches, {}, panel, Language::English);
        EXPECT_EQ(MessageOf(outcome, Language::English), c.newFile ? linked : "") << c.what;
        if (patches.size() == 1) {
            EXPECT_EQ(MessageOf(CheckPatch(testsupport::Files(), target, patches.front(), panel, Language::English),
                                Language::English), MessageOf(outcome, Language::English))
                << c.what;
        }
        const Bytes expected = c.newFile ? "ABCDEFGH" : "xBCDEFGH";
        EXPECT_EQ(ReadFile(target), expected) << c.what;
        EXPECT_EQ(ReadFile(otherName), expected) << c.what;
    }
}
#endif

// A series killed on its way leaves whole copies of the file, and the result it was building;
// any later run on the file removes them, a check included, and leaves a newer run's alone.
TEST(SideFiles, AKilledSeriesLeftoversGoAtTheNextRunOfAnyKind)
{
    struct Case {
        const char* what;
        bool check;
        const char* patch;
    };
    const std::vector<Case> cases = {
        {"check", true, "x.ips"},
        {"apply of an IPS patch", false, "x.ips"},
        {"apply of a BPS patch", false, "x.bps"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string target = dir.Path("file.bin");
        WriteFile(target, "ABCDEFGH");
        WriteFile(dir.Path("x.ips"), Patch().record(0, "x").eof());
        WriteFile(dir.Path("x.bps"), BpsPatch("ABCDEFGH", "xBCDEFGH").targetRead("x").sourceCopy(1, 7).bytes());
        const std::vector<std::string> left = {".torvex2-file.bin.abcd1234~", ".torvex2-file.bin.Abc123"};
        const std::string newer = dir.Path(".torvex2-file.bin.efgh5678~");
        for (const std::string& name : left) {
            WriteFile(dir.Path(name), "ABCDEFGH");
            testsupport::DateFromNow(dir.Path(name), -std::chrono::hours(1));
        }
        WriteFile(newer, "ABCDEFGH");
        testsupport::DateFromNow(newer, std::chrono::hours(1));
        testsupport::RecordingPanel panel;
        const ApplyOutcome outcome = c.check
            ? CheckPatch(testsupport::Files(), target, dir.Path(c.patch), panel, Language::English)
            : ApplyPatch(testsupport::Files(), target, dir.Path(c.patch), {}, panel, Language::English);
        EXPECT_FALSE(outcome.Failed()) << c.what << ": " << MessageOf(outcome, Language::English);
        for (const std::string& name : left)
            EXPECT_FALSE(testsupport::Exists(dir.Path(name))) << c.what << ": " << name;
        EXPECT_TRUE(testsupport::Exists(newer)) << c.what;
    }
}

} // namespace
