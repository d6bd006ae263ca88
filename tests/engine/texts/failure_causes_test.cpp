// The second line of a message names what the system gave as the reason, on the real file
// system: a name too long, a folder that may not be written, a full disk, a file that may not be
// opened. The fault sweep's seams show the same for every call that can fail.
#include "engine/apply_patch.h"
#include "engine/describe_patch.h"
#include "engine/io/system_cause.h"
#include "engine/ips/apply_ips.h"
#include "engine/make_patch.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <functional>
#include <random>
#include <string>

namespace {

using fileio::SystemCause;
using testsupport::Bytes;
using testsupport::Patch;
using testsupport::Pattern;
using testsupport::ShownMessage;
using testsupport::WriteFile;

const std::string kTooLong = "\nThe path or a name in it is too long";
const std::string kThaiTooLong = "\nชื่อแฟ้มหรือเส้นทางยาวเกินไป";
const std::string kReadOnly = "\nThe file or the disk is read-only";
const std::string kNoSpace = "\nThere is no space left on the disk";
const std::string kDenied = "\nPermission denied";

TEST(FailureCauses, EachErrorCodeOfThePlatformNamesItsCause)
{
    const struct {
        unsigned long code;
        SystemCause cause;
    } cases[] = {
#ifdef _WIN32
        {ERROR_WRITE_PROTECT, SystemCause::ReadOnly},
        {ERROR_DISK_FULL, SystemCause::NoSpace},
        {ERROR_HANDLE_DISK_FULL, SystemCause::NoSpace},
        {ERROR_FILENAME_EXCED_RANGE, SystemCause::NameTooLong},
        {ERROR_ACCESS_DENIED, SystemCause::PermissionDenied},
        {ERROR_CRC, SystemCause::InputOutput},
        {ERROR_FILE_NOT_FOUND, SystemCause::Unnamed},
        {ERROR_SHARING_VIOLATION, SystemCause::Locked},
        {ERROR_LOCK_VIOLATION, SystemCause::Locked},
#else
        {EROFS, SystemCause::ReadOnly},
        {ENOSPC, SystemCause::NoSpace},
        {EDQUOT, SystemCause::NoSpace},
        {ENAMETOOLONG, SystemCause::NameTooLong},
        {EACCES, SystemCause::PermissionDenied},
        {EPERM, SystemCause::PermissionDenied},
        {EIO, SystemCause::InputOutput},
        {ENOENT, SystemCause::Unnamed},
        {EWOULDBLOCK, SystemCause::Locked},
        {ETXTBSY, SystemCause::RunningProgram},
#endif
        {0, SystemCause::Unnamed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileio::CauseOfError(c.code), c.cause) << c.code;
}

#ifndef _WIN32 // wine takes names longer than Windows does; the rest needs POSIX's permissions and mounts
std::string ApplyIps(const std::string& target, const std::string& patch, bool backup, Language language)
{
    testsupport::RecordingPanel panel;
    return ShownMessage(ApplyIPS(testsupport::Files(), target, patch, backup, panel, language), language);
}

std::string ApplyAny(const std::string& target, const std::string& patch)
{
    testsupport::RecordingPanel panel;
    return ShownMessage(ApplyPatch(testsupport::Files(), target, patch, {}, panel, Language::English).failure);
}

std::string Check(const std::string& target, const std::string& patch)
{
    testsupport::RecordingPanel panel;
    return ShownMessage(CheckPatch(testsupport::Files(), target, patch, panel, Language::English).failure);
}

std::string Described(const std::string& patch)
{
    PatchDescription description;
    return ShownMessage(DescribePatch(testsupport::Files(), patch, description));
}

std::string Make(const std::string& current, const std::string& original, const std::string& patch,
                 Language language = Language::English)
{
    testsupport::RecordingPanel panel;
    return ShownMessage(MakePatch(testsupport::Files(), current, original, patch, panel, language, {}), language);
}

TEST(FailureCauses, ANameTooLongSaysSoUnderItsMessage)
{
    testsupport::TempDir folder;
    const std::string tooLong = folder.Path(std::string(300, 'a'));
    const std::string file = folder.Path("file.bin");
    const std::string ips = folder.Path("fix.ips");
    const std::string bps = folder.Path("fix.bps");
    WriteFile(file, Pattern(100));
    WriteFile(ips, Patch().record(0, "x").eof());
    WriteFile(bps, testsupport::BpsPatch(Pattern(100), "y").targetRead("y").bytes());
    const struct {
        const char* name;
        std::function<std::string()> run;
        std::string expected;
    } cases[] = {
        {"IPS target", [&] { return ApplyIps(tooLong, ips, false, Language::English); },
         "Target file not found" + kTooLong},
        {"IPS target, in Thai", [&] { return ApplyIps(tooLong, ips, false, Language::Thai); },
         "ไม่พบแฟ้มที่จะถูกIPS" + kThaiTooLong},
        {"IPS patch", [&] { return ApplyIps(file, tooLong, false, Language::English); },
         "IPS file not found" + kTooLong},
        {"BPS target", [&] { return ApplyAny(tooLong, bps); }, "Target file not found" + kTooLong},
        {"checked target", [&] { return Check(tooLong, ips); }, "Target file not found" + kTooLong},
        {"described patch", [&] { return Described(tooLong); }, "IPS file not found" + kTooLong},
        {"IPS made", [&] { return Make(file, ips, tooLong + ".ips"); }, "IPS file creating error" + kTooLong},
        {"IPS made, in Thai", [&] { return Make(file, ips, tooLong + ".ips", Language::Thai); },
         "ไม่สร้างสร้างตัว IPS ได้" + kThaiTooLong},
        {"BPS made", [&] { return Make(file, ips, tooLong + ".bps"); }, "Patch file creating error" + kTooLong},
        {"current file", [&] { return Make(tooLong, file, folder.Path("made.ips")); },
         "New file doesn't exists" + kTooLong},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.name;
}

// A tmpfs of its own over a folder, for as long as it lives; only root may mount one.
class ScratchMount {
public:
    ScratchMount(const std::string& folder, const std::string& options) : folder_(folder)
    {
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;
    ~ScratchMount()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    bool MakeReadOnly() { return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    std::string folder_;
    bool mounted_ = false;
};

// The folder holds the file to patch; the patches and the sources of a make lie outside it. Run
// as root, whom no permission bit stops, the folder is a tmpfs mounted read-only; otherwise its
// permissions let no one write into it.
TEST(FailureCauses, AFolderThatMayNotBeWrittenSaysWhy)
{
    testsupport::TempDir outside;
    const std::string folder = outside.Path("locked");
    std::filesystem::create_directory(testsupport::PathOf(folder));
    const std::string target = folder + "/game.bin";
    const std::string ips = outside.Path("fix.ips");
    const std::string bps = outside.Path("fix.bps");
    const Bytes old = Pattern(100);
    WriteFile(ips, Patch().record(0, "x").eof());
    WriteFile(bps, testsupport::BpsPatch(old, "y").targetRead("y").bytes());
    WriteFile(outside.Path("new.bin"), "new");
    WriteFile(outside.Path("old.bin"), "old");
    const bool asRoot = ::geteuid() == 0;
    ScratchMount mount(folder, "size=1m");
    if (asRoot && !mount.Mounted())
        GTEST_SKIP() << "no tmpfs could be mounted, and root writes any folder";
    WriteFile(target, old);
    if (asRoot ? !mount.MakeReadOnly() : ::chmod(folder.c_str(), 0555) != 0)
        GTEST_SKIP() << "the folder could not be made read-only";

    // A read-only disk refuses the target itself; a folder only its new names.
    const std::string cause = asRoot ? kReadOnly : kDenied;
    const struct {
        const char* name;
        std::function<std::string()> run;
        std::string folderFirstLine; // the folder may not be written
        std::string diskFirstLine;   // the disk is read-only
    } cases[] = {
        {"IPS, in place", [&] { return ApplyIps(target, ips, false, Language::English); }, "Target file writing error",
         "Target file opening error"},
        {"IPS, with backup", [&] { return ApplyIps(target, ips, true, Language::English); },
         "Backup file creating error", "Target file opening error"},
        {"BPS, beside it", [&] { return ApplyAny(target, bps); }, "Target file opening error",
         "Target file opening error"},
        {"IPS made", [&] { return Make(outside.Path("new.bin"), outside.Path("old.bin"), folder + "/made.ips"); },
         "IPS file creating error", "IPS file creating error"},
        {"BPS made", [&] { return Make(outside.Path("new.bin"), outside.Path("old.bin"), folder + "/made.bps"); },
         "Patch file creating error", "Patch file creating error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.run(), (asRoot ? c.diskFirstLine : c.folderFirstLine) + cause) << c.name;
        EXPECT_EQ(testsupport::ReadFile(target), old) << c.name;
    }
    // A check refuses what the apply could not do, with the apply's message and why.
    EXPECT_EQ(Check(target, ips), (asRoot ? "Target file opening error" : "Target file writing error") + cause);
    EXPECT_EQ(Check(target, bps), "Target file opening error" + cause);
    if (!asRoot)
        ::chmod(folder.c_str(), 0755);
}

TEST(FailureCauses, AFullDiskSaysSo)
{
    testsupport::TempDir outside;
    const std::string folder = outside.Path("small");
    std::filesystem::create_directory(testsupport::PathOf(folder));
    ScratchMount mount(folder, "size=256k");
    if (!mount.Mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string target = folder + "/game.bin";
    const Bytes old = Pattern(64 << 10);
    // Bytes no copy of a BPS patch can shorten, so that the patch takes the room they do.
    std::mt19937 random(1);
    const Bytes large = testsupport::RandomBytes(1 << 20, random);
    Patch growing;
    for (std::uint32_t offset = 64 << 10; offset < (1 << 20); offset += 0xFFFF)
        growing.rle(offset, 0xFFFF, 'z');
    WriteFile(outside.Path("grow.ips"), growing.eof().bytes());
    WriteFile(outside.Path("grow.bps"), testsupport::BpsPatch(old, large).targetRead(large).bytes());
    WriteFile(outside.Path("new.bin"), large);
    WriteFile(outside.Path("old.bin"), Bytes(large.size(), '\0'));
    const struct {
        const char* name;
        std::function<std::string()> run;
        std::string expected;
    } cases[] = {
        {"IPS", [&] { return ApplyIps(target, outside.Path("grow.ips"), false, Language::English); },
         "Target file writing error" + kNoSpace},
        {"IPS, in Thai", [&] { return ApplyIps(target, outside.Path("grow.ips"), false, Language::Thai); },
         "ไม่สามารถเขียนแฟ้มที่จะถูก IPS\nพื้นที่บนดิสก์เต็ม"},
        {"BPS", [&] { return ApplyAny(target, outside.Path("grow.bps")); }, "Target file writing error" + kNoSpace},
        {"IPS made", [&] { return Make(outside.Path("new.bin"), outside.Path("old.bin"), folder + "/made.ips"); },
         "IPS file writing error" + kNoSpace},
        {"BPS made", [&] { return Make(outside.Path("new.bin"), outside.Path("old.bin"), folder + "/made.bps"); },
         "Patch file writing error" + kNoSpace},
    };
    for (const auto& c : cases) {
        WriteFile(target, old);
        EXPECT_EQ(c.run(), c.expected) << c.name;
        EXPECT_EQ(testsupport::ReadFile(target), old) << c.name;
        const auto names = std::filesystem::directory_iterator(testsupport::PathOf(folder));
        EXPECT_EQ(std::distance(begin(names), end(names)), 1) << c.name << ": a file was left beside the target";
    }
}

TEST(FailureCauses, AFileThatMayNotBeOpenedSaysPermissionDenied)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may open any file; the fault sweep's seam refuses it instead";
    testsupport::TempDir folder;
    const std::string target = folder.Path("game.bin");
    const std::string patch = folder.Path("fix.ips");
    WriteFile(target, Pattern(100));
    WriteFile(patch, Patch().record(0, "x").eof());
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_EQ(ApplyIps(target, patch, false, Language::English), "Target file opening error" + kDenied);
    ASSERT_EQ(::chmod(target.c_str(), 0), 0);
    EXPECT_EQ(Make(target, patch, folder.Path("made.ips")), "New file open error" + kDenied);
}

// A program that is running may not be written (ETXTBSY): said so, the program as it was.
TEST(FailureCauses, ARunningProgramSaysSo)
{
    testsupport::TempDir folder;
    const std::string program = folder.Path("sleeper");
    const std::string patch = folder.Path("fix.ips");
    std::filesystem::copy_file("/bin/sleep", testsupport::PathOf(program));
    WriteFile(patch, Patch().record(0, "x").eof());
    const Bytes before = testsupport::ReadFile(program);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(program.c_str(), "sleeper", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Until the child runs the program, its file may still be written.
    const std::string image = "/proc/" + std::to_string(child) + "/exe";
    std::error_code notYet;
    for (int attempt = 0; attempt < 500 && std::filesystem::read_symlink(image, notYet) != program; ++attempt)
        ::usleep(10'000);
    EXPECT_EQ(ApplyAny(program, patch),
              "Target file opening error\nThe file is a program that is running; end it and try again");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(testsupport::ReadFile(program), before);
}
#endif

// A folder, a pipe or a device named as the file to patch is there, but is not a file: said so,
// whether one patch goes in or several.
TEST(FailureCauses, ANodeNamedAsTheTargetIsNotARegularFile)
{
    const std::string notRegular = "Target file is not a regular file: it is a folder, a device or a pipe";
    for (const testsupport::Node node : testsupport::Nodes()) {
        testsupport::TempDir folder;
        const std::string target = folder.Path("game.bin");
        const std::string patch = folder.Path("fix.ips");
        WriteFile(patch, Patch().record(0, "x").eof());
        if (!testsupport::MakeNode(folder, "game.bin", node))
            continue;
        testsupport::RecordingPanel panel;
        EXPECT_EQ(ShownMessage(ApplyPatch(testsupport::Files(), target, patch, {}, panel, Language::English).failure),
                  notRegular)
            << testsupport::NameOf(node);
        EXPECT_EQ(ShownMessage(CheckPatch(testsupport::Files(), target, patch, panel, Language::English).failure),
                  notRegular)
            << testsupport::NameOf(node);
        EXPECT_EQ(MessageOf(ApplyPatches(testsupport::Files(), target, {patch, patch}, {}, panel, Language::English),
                            Language::English), notRegular)
            << testsupport::NameOf(node);
    }
}

// The same node named as a file to read from: the opening's message says why under it.
TEST(FailureCauses, ANodeNamedAsMetadataSaysItIsNotARegularFile)
{
    for (const testsupport::Node node : testsupport::Nodes()) {
        testsupport::TempDir folder;
        WriteFile(folder.Path("new.bin"), "abd");
        WriteFile(folder.Path("old.bin"), "abc");
        if (!testsupport::MakeNode(folder, "metadata", node))
            continue;
        testsupport::RecordingPanel panel;
        const MakeResult made = MakePatch(testsupport::Files(), folder.Path("new.bin"), folder.Path("old.bin"),
                                          folder.Path("made.bps"), panel, Language::English,
                                          {.metadataPath = folder.Path("metadata")});
        EXPECT_EQ(ShownMessage(made), "Metadata file read error\nIt is not a regular file but a folder, a device or a pipe")
            << testsupport::NameOf(node);
        EXPECT_FALSE(testsupport::Exists(folder.Path("made.bps"))) << testsupport::NameOf(node);
    }
}

} // namespace
