#include "app/ini_file.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using app::IniFile;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

#ifndef _WIN32 // file-size limits, users, inodes and links are POSIX's
// The limit on the size of a file this process may write, lifted again when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// Runs check as the unprivileged user nobody when the test runs as root, who may write into any
// folder; true when check returned true.
bool AsUnprivilegedUser(const std::function<bool()>& check)
{
    if (geteuid() != 0)
        return check();
    const pid_t child = fork();
    if (child == 0)
        _exit(setgid(65534) == 0 && setuid(65534) == 0 && check() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ino_t InodeOf(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

mode_t TypeOf(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

#endif

// The file's text with its line ends as "\n": the INI files of Windows end their lines with CR LF.
std::string TextOf(const std::string& path)
{
    std::string text = ReadFile(path);
    std::erase(text, '\r');
    return text;
}

// The names in a folder, hidden ones included.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(testsupport::Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

TEST(IniFile, ValuesReadBackUnchanged)
{
    const std::vector<std::string> values{
        "",          "/home/user/game.sfc", " /a/b",   "/a/b ",  "  both  ",          "\tx",
        "   ",       "a=b==c",              "#hash;semi", ";x",  "\"quoted\"",        "\"",
        "\"open",    "close\"",             "/ข้อมูล/เกม ไทย.ips", "C:\\new\\table\\", " C:\\new\\ ",
        "\"\\n\\\\r\"", "first\nsecond",    "a\rb",    "[Options]", "<<<END",
    };
    for (const std::string& value : values) {
        const TempDir dir;
        const std::string path = dir.Path("round.ini");
        {
            IniFile ini(fileio::PlatformFileSystem(), path);
            ini.WriteString("File to patch", "0", value);
            ini.WriteString("File to patch", "1", "next");
            ASSERT_TRUE(ini.UpdateFile()) << value;
        }
        const IniFile ini(fileio::PlatformFileSystem(), path);
        EXPECT_EQ(ini.ReadString("File to patch", "0", "missing"), value);
        EXPECT_EQ(ini.ReadString("File to patch", "1", "missing"), "next") << value;
    }
}

TEST(IniFile, HandWrittenFileReadsIgnoringLetterCase)
{
    const TempDir dir;
    const std::string path = dir.Path("hand.ini");
    WriteFile(path, "; kept by hand\n"
                    "[file to patch]\n"
                    "0 = /games/a b.sfc  \n"
                    "1=\"/quoted\"\r\n" // a line end of the original platform
                    "[OPTIONS]\n"
                    "Make Backup=1\n"
                    "LANGUAGE=Thai\n");
    const IniFile ini(fileio::PlatformFileSystem(), path);
    EXPECT_EQ(ini.ReadString("File to patch", "0", ""), "/games/a b.sfc");
    EXPECT_EQ(ini.ReadString("FILE TO PATCH", "1", ""), "/quoted");
    EXPECT_TRUE(ini.ReadBool("Options", "make backup", false));
    EXPECT_EQ(ini.ReadString("Options", "language", "English"), "Thai");
    EXPECT_EQ(ini.ReadString("Options", "absent", "English"), "English");
    EXPECT_EQ(ini.ReadString("Absent", "0", "default"), "default");
}

TEST(IniFile, WritingReplacesAKeyOfOtherLetterCase)
{
    const TempDir dir;
    const std::string path = dir.Path("case.ini");
    WriteFile(path, "[OPTIONS]\nMake Backup=0\n");
    {
        IniFile ini(fileio::PlatformFileSystem(), path);
        ini.WriteBool("Options", "make backup", true);
        ASSERT_TRUE(ini.UpdateFile());
    }
    EXPECT_EQ(TextOf(path), "[OPTIONS]\nMake Backup=1\n");
}

TEST(IniFile, ReadBool)
{
    struct BoolCase {
        std::string line; // the key's line in the file, empty for no key
        bool defaultValue;
        bool expected;
    };
    const std::vector<BoolCase> cases{
        {"make backup=1", false, true},    {"make backup=2", false, true},     {"make backup=-1", false, true},
        {"make backup=0", true, false},    {"make backup=yes", false, false},  {"make backup=yes", true, true},
        {"make backup=1.5", false, false}, {"make backup=", true, true},       {"", false, false},
        {"", true, true},                  {"make backup=+1", false, true},    {"make backup=\" 7 \"", false, true},
        {"make backup=+-1", false, false}, {"make backup=0x1", false, false},  {"make backup=2147483648", false, false},
    };
    for (const BoolCase& c : cases) {
        const TempDir dir;
        const std::string path = dir.Path("bool.ini");
        WriteFile(path, "[Options]\n" + c.line + "\n");
        EXPECT_EQ(IniFile(fileio::PlatformFileSystem(), path).ReadBool("Options", "make backup", c.defaultValue), c.expected)
            << c.line << ", default " << c.defaultValue;
    }
}

TEST(IniFile, WriteBoolWritesOneOrZero)
{
    const TempDir dir;
    IniFile ini(fileio::PlatformFileSystem(), dir.Path("bool.ini"));
    ini.WriteBool("Options", "make backup", true);
    ini.WriteBool("Options", "other", false);
    EXPECT_EQ(ini.ReadString("Options", "make backup", ""), "1");
    EXPECT_EQ(ini.ReadString("Options", "other", ""), "0");
}

TEST(IniFile, KeysNotTouchedSurviveASave)
{
    const TempDir dir;
    const std::string path = dir.Path("keep.ini");
    WriteFile(path, "[File to patch]\n0=/a\n1=/b\n3=/d\n"
                    "; about the next section\n[Other]\nfoo=  bar  \n");
    {
        IniFile ini(fileio::PlatformFileSystem(), path);
        ini.WriteString("File to patch", "0", "/new");
        ini.DeleteKey("File to patch", "2"); // absent: nothing happens
        ini.DeleteKey("file to patch", "1");
        ASSERT_TRUE(ini.UpdateFile());
    }
    const IniFile ini(fileio::PlatformFileSystem(), path);
    EXPECT_EQ(ini.ReadString("File to patch", "0", ""), "/new");
    EXPECT_EQ(ini.ReadString("File to patch", "1", "deleted"), "deleted");
    EXPECT_EQ(ini.ReadString("File to patch", "3", ""), "/d");
    EXPECT_EQ(ini.ReadString("Other", "foo", ""), "bar");
    EXPECT_NE(TextOf(path).find("; about the next section\n[Other]\n"), std::string::npos);
}

TEST(IniFile, MissingFileReadsEmptyAndSavingCreatesItsFolder)
{
    const TempDir dir;
    const std::string path = dir.Path("config/torvex2/torvex2.ini");
    {
        IniFile ini(fileio::PlatformFileSystem(), path);
        EXPECT_EQ(ini.FileName(), path);
        EXPECT_EQ(ini.ReadString("Options", "language", "English"), "English");
        ini.WriteString("Options", "language", "Thai");
        ASSERT_TRUE(ini.UpdateFile());
    }
    EXPECT_EQ(IniFile(fileio::PlatformFileSystem(), path).ReadString("Options", "language", "English"), "Thai");
}

TEST(IniFile, UpdateFileFailsWhereNoFileCanBe)
{
    for (const std::string name : {"folder", "plain/settings.ini"}) {
        const TempDir dir;
        ASSERT_TRUE(std::filesystem::create_directory(testsupport::PathOf(dir.Path("folder"))));
        WriteFile(dir.Path("plain"), "not a folder");
        IniFile ini(fileio::PlatformFileSystem(), dir.Path(name));
        ini.WriteString("Options", "language", "Thai");
        EXPECT_FALSE(ini.UpdateFile()) << name;
        EXPECT_EQ(ReadFile(dir.Path("plain")), "not a folder");
    }
}

TEST(IniFile, UpdateFileThatCannotBeWrittenWholeKeepsTheOldFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs a file-size limit, which Windows does not have";
#else
    const TempDir dir;
    const std::string path = dir.Path("full.ini");
    const std::string old = "[Options]\nlanguage=Thai\n";
    WriteFile(path, old);
    IniFile ini(fileio::PlatformFileSystem(), path);
    ini.WriteString("File to patch", "0", std::string(100'000, 'x'));
    {
        const FileSizeLimit diskFull(4096);
        EXPECT_FALSE(ini.UpdateFile());
    }
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Names(dir.Root().string()), std::vector<std::string>{"full.ini"});
#endif
}

TEST(IniFile, ALinkIsFollowedAndStaysALink)
{
#ifdef _WIN32
    GTEST_SKIP() << "wine cannot make links";
#else
    const TempDir dir;
    WriteFile(dir.Path("kept elsewhere.ini"), "[Options]\nlanguage=Thai\n");
    ASSERT_EQ(symlink("kept elsewhere.ini", dir.Path("torvex2.ini").c_str()), 0);
    {
        IniFile ini(fileio::PlatformFileSystem(), dir.Path("torvex2.ini"));
        EXPECT_EQ(ini.ReadString("Options", "language", "English"), "Thai");
        ini.WriteString("Options", "language", "English");
        ASSERT_TRUE(ini.UpdateFile());
    }
    EXPECT_EQ(TypeOf(dir.Path("torvex2.ini")), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(ReadFile(dir.Path("kept elsewhere.ini")), "[Options]\nlanguage=English\n");
#endif
}

TEST(IniFile, ANameTakenByAnythingButARegularFileIsNeitherReadNorReplaced)
{
    using testsupport::Node;
    for (const Node node : testsupport::Nodes()) {
        const TempDir dir;
        if (!testsupport::MakeNode(dir, "torvex2.ini", node)) {
            std::printf("skipped %s: this machine does not let it be made\n", testsupport::NameOf(node));
            continue;
        }
        const std::string path = dir.Path("torvex2.ini");
        const auto type = std::filesystem::symlink_status(testsupport::PathOf(path)).type();
        IniFile ini(fileio::PlatformFileSystem(), path); // a pipe without a writer must not hold this up
        EXPECT_EQ(ini.ReadString("Options", "language", "English"), "English") << testsupport::NameOf(node);
        ini.WriteString("Options", "language", "Thai");
        EXPECT_FALSE(ini.UpdateFile()) << testsupport::NameOf(node);
        EXPECT_EQ(std::filesystem::symlink_status(testsupport::PathOf(path)).type(), type);
        EXPECT_EQ(Names(dir.Root().string()), testsupport::NamesOfNode(node, "torvex2.ini"));
    }
}

TEST(IniFile, AFileThatCannotBeReadIsNotWrittenOver)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs permission bits, which Windows does not have";
#else
    const TempDir dir;
    const std::string path = dir.Path("torvex2.ini");
    const std::string old = "[Options]\nlanguage=Thai\n";
    WriteFile(path, old);
    ASSERT_EQ(chmod(dir.Root().c_str(), 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    const bool keptAsItWas = AsUnprivilegedUser([&] {
        IniFile ini(fileio::PlatformFileSystem(), path);
        const bool defaults = ini.ReadString("Options", "language", "English") == "English";
        ini.WriteString("Options", "language", "English");
        return defaults && !ini.UpdateFile();
    });
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_TRUE(keptAsItWas);
    EXPECT_EQ(ReadFile(path), old);
#endif
}

TEST(IniFile, AFolderThatTakesNoNewFileHasTheFileWrittenInPlace)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs permission bits, which Windows does not have";
#else
    const TempDir dir;
    const std::string folder = dir.Path("portable");
    const std::string path = folder + "/torvex2.ini";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    WriteFile(path, "[File to patch]\n0=/a/path/longer/than/what/replaces/it\n[Options]\nlanguage=Thai\n");
    const ino_t inode = InodeOf(path);
    ASSERT_EQ(chmod(dir.Root().c_str(), 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const bool saved = AsUnprivilegedUser([&] {
        IniFile ini(fileio::PlatformFileSystem(), path);
        ini.DeleteKey("File to patch", "0");
        ini.WriteString("Options", "language", "English");
        return ini.UpdateFile();
    });
    const bool folderTakesNothing = AsUnprivilegedUser([&] {
        IniFile ini(fileio::PlatformFileSystem(), folder + "/other.ini");
        return !ini.UpdateFile();
    });
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(folderTakesNothing); // and a file not yet there cannot be written in place
    const std::string written = ReadFile(path);
    EXPECT_TRUE(written.ends_with("language=English\n") && written.find("longer") == std::string::npos) << written;
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"torvex2.ini"});
#endif
}

} // namespace
