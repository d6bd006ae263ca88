// Windows' read-only mark on a file the program would replace whole: the patch "Create patch"
// writes, the backup "Apply patch" keeps, and the settings file. Each stays as it is, marked, and
// the operation says so in its own words.
#include "app/ini_file.h"
#include "engine/ips/apply_ips.h"
#include "engine/ips/make_ips.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <functional>
#include <string>

namespace {

using testsupport::Patch;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

#ifdef _WIN32
bool MarkedReadOnly(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}
#endif

TEST(ReadOnlyFiles, AFileMarkedReadOnlyIsNotReplaced)
{
#ifndef _WIN32
    GTEST_SKIP() << "a read-only mark of its own is Windows'; POSIX has permission bits";
#else
    TempDir folder;
    const std::string original = folder.Path("original.bin");
    const std::string current = folder.Path("current.bin");
    const std::string target = folder.Path("target.bin");
    const std::string patch = folder.Path("patch.ips");
    const std::string settings = folder.Path("torvex2.ini");
    testsupport::RecordingPanel panel;
    const struct {
        const char* name;
        std::string marked;                // the file given the read-only mark
        std::function<bool()> refused;     // runs the operation; true when it failed as it should
    } cases[] = {
        {"the patch to write", patch,
         [&] {
             const MakeResult result = MakeIPS(testsupport::Files(), current, original, patch, panel,
                                               Language::English);
             return result && *result == MakeError(MakeFailure::PatchWriting, FailureCause::ReadOnly);
         }},
        {"the backup", target + ".bak",
         [&] {
             const ApplyResult result = ApplyIPS(testsupport::Files(), target, patch, true, panel, Language::English);
             return result && result->failure == ApplyFailure::BackupCreating &&
                    result->cause == FailureCause::ReadOnly && ReadFile(target) == "ABCD";
         }},
        {"the settings file", settings,
         [&] {
             app::IniFile file(fileio::PlatformFileSystem(), settings);
             file.WriteString("Options", "Language", "Thai");
             return !file.UpdateFile();
         }},
    };
    for (const auto& c : cases) {
        WriteFile(original, "ABCD");
        WriteFile(current, "ABXD");
        WriteFile(target, "ABCD");
        WriteFile(patch, Patch().record(2, "X").eof().bytes());
        WriteFile(c.marked, "kept as it is");
        ASSERT_TRUE(::SetFileAttributesA(c.marked.c_str(), FILE_ATTRIBUTE_READONLY)) << c.name;
        EXPECT_TRUE(c.refused()) << c.name;
        EXPECT_EQ(ReadFile(c.marked), "kept as it is") << c.name;
        EXPECT_TRUE(MarkedReadOnly(c.marked)) << c.name;
        ::SetFileAttributesA(c.marked.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
#endif
}

} // namespace
