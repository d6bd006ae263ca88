// Runs the built torvex2-cli in a scratch folder and checks what a shell would see.
#include "test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::Patch;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

struct Outcome {
    int status = -1;
    Bytes out;
    Bytes err;
};

std::vector<char*> ArgumentVector(std::vector<std::string>& arguments)
{
    std::vector<char*> vector;
    static std::string program = TORVEX2_CLI;
    vector.push_back(program.data());
    for (auto& argument : arguments)
        vector.push_back(argument.data());
    vector.push_back(nullptr);
    return vector;
}

int ExitStatus(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Standard output and error go to files, so neither is a terminal.
Outcome RunCli(const TempDir& folder, std::vector<std::string> arguments)
{
    const std::string outPath = folder.Path(".stdout");
    const std::string errPath = folder.Path(".stderr");
    std::vector<char*> argv = ArgumentVector(arguments);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::chdir(folder.Root().c_str()) != 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Outcome outcome;
    outcome.status = ExitStatus(child);
    outcome.out = ReadFile(outPath);
    outcome.err = ReadFile(errPath);
    return outcome;
}

// Standard output and error both on one terminal; returns everything the terminal received, or
// nothing when this machine gives no pseudo-terminal (a container without /dev/pts).
std::optional<Outcome> RunCliOnTerminal(const TempDir& folder, std::vector<std::string> arguments)
{
    std::vector<char*> argv = ArgumentVector(arguments);
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        if (::chdir(folder.Root().c_str()) != 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Outcome outcome;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(terminal, buffer, sizeof buffer)) > 0)
        outcome.out.append(buffer, static_cast<std::size_t>(count));
    ::close(terminal);
    outcome.status = ExitStatus(child);
    return outcome;
}

// A target with its patch, a "-t" that only "--" lets through as a file name, and a changed
// file with its original.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(dir.Path("target"), "ABCD");
        WriteFile(dir.Path("-t"), "ABCD");
        WriteFile(dir.Path("patch"), Patch().record(1, "xy").eof());
        WriteFile(dir.Path("original"), "ABC");
        WriteFile(dir.Path("current"), "ABXD");
    }
    TempDir dir;
};

struct ExactCase {
    std::vector<std::string> arguments;
    int status;
    Bytes out;
    Bytes err;
};

TEST_F(CliTest, OutcomesGoToTheirStreamsExactly)
{
    const ExactCase cases[] = {
        {{"apply", "target", "patch"}, 0, "Patching done.\n", ""},
        {{"apply", "--language", "Thai", "target", "patch"}, 0, "กระทำการ IPS เรียบร้อย\n", ""},
        {{"apply", "target", "patch", "--language=Thai"}, 0, "กระทำการ IPS เรียบร้อย\n", ""},
        {{"apply", "--language", "thai", "target", "patch"}, 0, "Patching done.\n", ""},
        {{"apply", "--", "-t", "patch"}, 0, "Patching done.\n", ""},
        {{"make", "current", "original", "new.ips"}, 0, "Making done.\n", ""},
        {{"make", "--language", "Thai", "current", "original", "new.ips"}, 0, "สร้างเสร็จเรียบร้อย\n", ""},
        {{"make", "--language", "THAI", "current", "original", "new.ips"}, 0, "Making done.\n", ""},
        {{"apply", "missing", "patch"}, 1, "", "Target file not found\n"},
        {{"apply", "--language", "Thai", "missing", "patch"}, 1, "", "ไม่พบแฟ้มที่จะถูกIPS\n"},
        {{"make", "current", "original", "no/such/folder/new.ips"}, 1, "",
         "IPS file creating error\nFile name may not valid.\n"},
    };
    for (const ExactCase& c : cases) {
        SetUp();
        const Outcome outcome = RunCli(dir, c.arguments);
        const std::string name = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << name;
        EXPECT_EQ(outcome.out, c.out) << name;
        EXPECT_EQ(outcome.err, c.err) << name;
    }
}

struct UsageCase {
    std::vector<std::string> arguments;
    int status;         // 0: the usage was asked for and goes to standard output
    std::string names;  // a word the usage text must hold
};

TEST_F(CliTest, HelpAndBadCommandLinesShowTheUsageAndTouchNoFile)
{
    const UsageCase cases[] = {
        {{}, 2, "make"},
        {{"patch", "target", "patch"}, 2, "apply"},
        {{"apply", "target"}, 2, "TARGET PATCH"},
        {{"apply", "target", "patch", "extra"}, 2, "TARGET PATCH"},
        {{"apply", "target", "patch", "--language"}, 2, "--language"},
        {{"apply", "--force", "target", "patch"}, 2, "--backup"},
        {{"make", "--backup", "current", "original", "new.ips"}, 2, "CURRENT ORIGINAL PATCH"},
        {{"make", "current", "original"}, 2, "CURRENT ORIGINAL PATCH"},
        {{"--help"}, 0, "make"},
        {{"-h"}, 0, "apply"},
        {{"apply", "--help"}, 0, "--backup"},
        {{"apply", "target", "patch", "--help"}, 0, "--backup"},
        {{"make", "current", "--bogus", "--help"}, 0, "CURRENT ORIGINAL PATCH"},
    };
    for (const UsageCase& c : cases) {
        SetUp();
        const Outcome outcome = RunCli(dir, c.arguments);
        const std::string name = ::testing::PrintToString(c.arguments);
        const Bytes& usage = c.status == 0 ? outcome.out : outcome.err;
        const Bytes& other = c.status == 0 ? outcome.err : outcome.out;
        EXPECT_EQ(outcome.status, c.status) << name;
        EXPECT_NE(usage.find("Usage:"), Bytes::npos) << name << usage;
        EXPECT_NE(usage.find(c.names), Bytes::npos) << name << usage;
        EXPECT_EQ(other, "") << name;
        EXPECT_EQ(ReadFile(dir.Path("target")), "ABCD") << name;
        EXPECT_FALSE(testsupport::Exists(dir.Path("new.ips"))) << name;
    }
}

TEST_F(CliTest, BackupOnlyWhenAskedAndHoldsTheOldContents)
{
    ASSERT_EQ(RunCli(dir, {"apply", "target", "patch"}).status, 0);
    EXPECT_EQ(ReadFile(dir.Path("target")), "AxyD");
    EXPECT_FALSE(testsupport::Exists(dir.Path("target.bak")));

    WriteFile(dir.Path("target"), "ABCD");
    ASSERT_EQ(RunCli(dir, {"apply", "--backup", "target", "patch"}).status, 0);
    EXPECT_EQ(ReadFile(dir.Path("target")), "AxyD");
    EXPECT_EQ(ReadFile(dir.Path("target.bak")), "ABCD");
}

// Catches the two source files handed over in the wrong order.
TEST_F(CliTest, AMadePatchTurnsTheOriginalIntoTheCurrentFile)
{
    Bytes current = testsupport::Pattern(300'000, 1);
    current[7] ^= 0x55;
    current.replace(123'456, 3, "new");
    current += "tail";
    WriteFile(dir.Path("original"), testsupport::Pattern(300'000, 1));
    WriteFile(dir.Path("copy"), testsupport::Pattern(300'000, 1));
    WriteFile(dir.Path("current"), current);

    ASSERT_EQ(RunCli(dir, {"make", "current", "original", "new.ips"}).status, 0);
    ASSERT_EQ(RunCli(dir, {"apply", "copy", "new.ips"}).status, 0);
    EXPECT_EQ(ReadFile(dir.Path("copy")), current);
}

TEST_F(CliTest, OnATerminalTheProgressLineIsErasedBeforeTheOutcome)
{
    const struct {
        std::vector<std::string> arguments;
        int status;
        Bytes ending;
    } cases[] = {
        {{"apply", "target", "patch"}, 0, "\r\x1b[KPatching done.\r\n"},
        {{"apply", "missing", "patch"}, 1, "\r\x1b[KTarget file not found\r\n"},
    };
    for (const auto& c : cases) {
        SetUp();
        const std::optional<Outcome> run = RunCliOnTerminal(dir, c.arguments);
        if (!run)
            GTEST_SKIP() << "no pseudo-terminal on this machine";
        const Outcome& outcome = *run;
        const std::string name = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << name;
        EXPECT_EQ(outcome.out.find("\rChecking for error(s)...\x1b[K"), 0u) << name << outcome.out;
        EXPECT_TRUE(outcome.out.ends_with(c.ending)) << name << outcome.out;
    }
}

} // namespace
