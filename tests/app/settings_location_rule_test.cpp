/*
 * Checks where the settings file is looked for: beside the program if a regular file is there,
 * otherwise in the user's configuration folder. The rules take the program path, the folders and
 * the file check as arguments, so the Linux and the Windows rule both run on whichever platform
 * the tests are built for, without touching the disk. The first test covers the name beside the
 * program, the second the choice between the two places, and the last two the folder when nothing
 * stands beside the program.
 */
#include "app/settings_location_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct BesideCase {
    std::string program;
    std::string onLinux;
    std::string onWindows;
};

// Only the last extension of the last path component is replaced: "/x/a.b.c" gives "/x/a.b.ini",
// while the dot in "/x.y/prog" belongs to a folder and ".ini" is simply added. A bare trailing dot
// counts as an empty extension.
TEST(SettingsLocation, BesideTheProgramTheExtensionBecomesIni)
{
    const std::vector<BesideCase> cases{
        {"/opt/t/torvex2", "/opt/t/torvex2.ini", "/opt/t/torvex2.ini"},
        {"/x/a.exe", "/x/a.ini", "/x/a.ini"},
        {"/x/a.b.c", "/x/a.b.ini", "/x/a.b.ini"},
        {"/x.y/prog", "/x.y/prog.ini", "/x.y/prog.ini"},
        {"/x/prog.", "/x/prog.ini", "/x/prog.ini"},
        {"prog.bin", "prog.ini", "prog.ini"},
        {R"(C:\Program Files\Torvex2\torvex2.exe)", R"(C:\Program Files\Torvex2\torvex2.ini)",
         R"(C:\Program Files\Torvex2\torvex2.ini)"},
        // Only Windows ends a folder's name at a backslash.
        {R"(C:\Tools.d\torvex2)", R"(C:\Tools.ini)", R"(C:\Tools.d\torvex2.ini)"},
    };
    for (const BesideCase& c : cases) {
        EXPECT_EQ(app::LinuxSettingsFileBesideProgram(c.program), c.onLinux) << c.program;
        EXPECT_EQ(app::WindowsSettingsFileBesideProgram(c.program), c.onWindows) << c.program;
    }
}

// Stands in for a disk with no settings file beside the program, which sends the rules on to the
// configuration folder.
const app::IsRegularFile kNothingBeside = [](const std::string&) { return false; };

// What stands beside the program decides, on either platform.
TEST(SettingsLocation, BesideTheProgramOnlyWhenAFileIsThere)
{
    // Records each path the rules ask about, so the test can tell that each asks once, and about
    // the .ini name rather than the program.
    std::vector<std::string> asked;
    const app::IsRegularFile fileBeside = [&](const std::string& path) {
        asked.push_back(path);
        return true;
    };
    EXPECT_EQ(app::LinuxSettingsFilePath("/opt/t/torvex2", "/cfg", "/home/u", fileBeside), "/opt/t/torvex2.ini");
    EXPECT_EQ(app::WindowsSettingsFilePath(R"(D:\Torvex2\torvex2.exe)", R"(C:\Users\u\AppData\Roaming)", fileBeside),
              R"(D:\Torvex2\torvex2.ini)");
    EXPECT_EQ(asked, (std::vector<std::string>{"/opt/t/torvex2.ini", R"(D:\Torvex2\torvex2.ini)"}));
    // The same programs with nothing beside them: now the folder arguments decide, and a Torvex2
    // subfolder is added.
    EXPECT_EQ(app::LinuxSettingsFilePath("/opt/t/torvex2", "/cfg", "/home/u", kNothingBeside),
              "/cfg/Torvex2/torvex2.ini");
    EXPECT_EQ(app::WindowsSettingsFilePath(R"(D:\Torvex2\torvex2.exe)", R"(C:\Users\u\AppData\Roaming)", kNothingBeside),
              R"(C:\Users\u\AppData\Roaming\Torvex2\torvex2.ini)");
}

// The Windows rows leave home empty, as the Windows rule takes no such argument.
struct FolderCase {
    std::string name;
    std::string configFolder; // XDG_CONFIG_HOME on Linux, APPDATA on Windows
    std::string home;
    std::string expected;
};

TEST(SettingsLocation, LinuxConfigurationFolder)
{
    // An absolute configuration folder wins, and then home may be empty. A relative or empty one
    // falls back to .config under home, and if home is not absolute either, the result is an empty
    // path. Cleaning works on the text: in "/a//b/./c/../cfg" the ".." removes "c", which leaves
    // "/a/b/cfg".
    const std::vector<FolderCase> cases{
        {"XDG_CONFIG_HOME set", "/cfg", "/home/u", "/cfg/Torvex2/torvex2.ini"},
        {"with a trailing slash", "/cfg/", "/home/u", "/cfg/Torvex2/torvex2.ini"},
        {"unset or empty", "", "/home/u", "/home/u/.config/Torvex2/torvex2.ini"},
        {"relative, ignored", "cfg", "/home/u", "/home/u/.config/Torvex2/torvex2.ini"},
        {"root's home", "", "/root", "/root/.config/Torvex2/torvex2.ini"},
        {"dots and doubled slashes cleaned", "/a//b/./c/../cfg", "/home/u", "/a/b/cfg/Torvex2/torvex2.ini"},
        {"no home, but a configuration folder", "/cfg", "", "/cfg/Torvex2/torvex2.ini"},
        {"neither", "", "", ""},
        {"a relative home", "", "home/u", ""},
    };
    for (const FolderCase& c : cases)
        EXPECT_EQ(app::LinuxSettingsFilePath("/opt/t/torvex2", c.configFolder, c.home, kNothingBeside), c.expected)
            << c.name;
}

TEST(SettingsLocation, WindowsConfigurationFolder)
{
    const std::string program = R"(C:\Tools\torvex2.exe)";
    // Unlike Linux, no usable folder does not give an empty path: the rule returns the name beside
    // the program even though no file is there yet. A drive's root keeps its single backslash, and
    // a share's leading pair survives.
    const std::vector<FolderCase> cases{
        {"APPDATA set", R"(C:\Users\u\AppData\Roaming)", "", R"(C:\Users\u\AppData\Roaming\Torvex2\torvex2.ini)"},
        {"with a trailing backslash", R"(C:\Users\u\AppData\Roaming\)", "",
         R"(C:\Users\u\AppData\Roaming\Torvex2\torvex2.ini)"},
        {"a drive's root", R"(E:\)", "", R"(E:\Torvex2\torvex2.ini)"},
        {"a network share", R"(\\server\profiles\u)", "", R"(\\server\profiles\u\Torvex2\torvex2.ini)"},
        {"unset: beside the program", "", "", R"(C:\Tools\torvex2.ini)"},
        {"relative: beside the program", R"(AppData\Roaming)", "", R"(C:\Tools\torvex2.ini)"},
    };
    for (const FolderCase& c : cases)
        EXPECT_EQ(app::WindowsSettingsFilePath(program, c.configFolder, kNothingBeside), c.expected) << c.name;
}

} // namespace
