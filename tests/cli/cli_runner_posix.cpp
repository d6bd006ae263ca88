/*
 * Runs the command-line program as a child process on POSIX systems and hands back how it ended
 * and what it printed. The plain runs go through Run, which sends the child's output to files in
 * the scratch folder and reads them once the child has ended. The signal and terminal runs fork on
 * their own, because they have to act on the child or read from it while it still runs.
 */
#include "tests/cli/cli_runner.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace clirunner {
namespace {

using testsupport::TempDir;

// The pointers reach into arguments and a static string, so arguments must outlive the vector and
// stay unchanged until execv. The closing null tells execv where the list ends.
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
    // -1 stands for a child ended by a signal; no exit code, 0 to 255, can be mistaken for it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Outcome Run(const TempDir& folder, std::vector<std::string> arguments, rlim_t fileSizeLimit,
            const std::string& outPath)
{
    const std::string errPath = folder.Path(".stderr");
    std::vector<char*> argv = ArgumentVector(arguments);
    const pid_t child = ::fork();
    if (child == 0) {
        // Both files are opened before chdir, so a relative path counts from the test's own
        // directory. A failed set-up leaves with 126 and a failed execv with 127, through _exit,
        // so that stdio buffers copied from the test are not flushed twice.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::chdir(folder.Root().c_str()) != 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(126);
        // An ignored signal stays ignored across execv. With the default restored, the program
        // itself has to deal with going past the limit.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        if (fileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Outcome outcome;
    outcome.status = ExitStatus(child);
    // Another output, such as /dev/full, is not read back: that device gives zeros without end.
    if (outPath == folder.Path(".stdout"))
        outcome.out = testsupport::ReadFile(outPath);
    outcome.err = testsupport::ReadFile(errPath);
    return outcome;
}

} // namespace

Outcome RunCli(const TempDir& folder, std::vector<std::string> arguments)
{
    return Run(folder, std::move(arguments), RLIM_INFINITY, folder.Path(".stdout"));
}

Outcome RunCliWithOutputTo(const TempDir& folder, std::vector<std::string> arguments, const std::string& output)
{
    return Run(folder, std::move(arguments), RLIM_INFINITY, output);
}

Outcome RunCliUnderFileSizeLimit(const TempDir& folder, std::vector<std::string> arguments, std::int64_t fileSizeLimit)
{
    return Run(folder, std::move(arguments), static_cast<rlim_t>(fileSizeLimit), folder.Path(".stdout"));
}

bool RunCliAndKill(const TempDir& folder, std::vector<std::string> arguments, std::chrono::microseconds delay)
{
    return RunCliAndSignal(folder, std::move(arguments), delay, SIGKILL) == SIGKILL;
}

int RunCliAndSignal(const TempDir& folder, std::vector<std::string> arguments, std::chrono::microseconds delay,
                    int signal)
{
    std::vector<char*> argv = ArgumentVector(arguments);
    const pid_t child = ::fork();
    if (child == 0) {
        const int nowhere = ::open("/dev/null", O_WRONLY);
        if (nowhere < 0 || ::chdir(folder.Root().c_str()) != 0 || ::dup2(nowhere, 1) < 0 || ::dup2(nowhere, 2) < 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, signal);
    // Until this wait the child's process id stays taken, even if it has ended, so the signal
    // cannot reach another process. A normal exit gives 0, whatever its code.
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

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
    // Reading comes before the wait, as a child blocked on a full terminal buffer would not end.
    // On Linux the child's closing of its side shows as a read error, which ends the loop too.
    while ((count = ::read(terminal, buffer, sizeof buffer)) > 0)
        outcome.out.append(buffer, static_cast<std::size_t>(count));
    ::close(terminal);
    outcome.status = ExitStatus(child);
    return outcome;
}

} // namespace clirunner
