/*
 * Runs the command-line program as a child process on Windows or under wine. The arguments are
 * widened from UTF-8, quoted into one command line and handed to Start, which gives the child its
 * output handles by inheritance. RunCli waits for the end and then reads the captured files, while
 * RunCliAndKill waits only for the delay and ends a child that still runs.
 */
#include "tests/cli/cli_runner.h"

#include <windows.h>

#include <string_view>

namespace clirunner {
namespace {

using testsupport::TempDir;

std::wstring Widened(std::string_view text)
{
    // The first call only counts the UTF-16 units, the second fills them in. As the length is
    // passed, the count holds no closing null, and an empty text gives 0 and so an empty string.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// The program's path on the build machine; wine shows Debian's root as drive Z:.
std::wstring Program()
{
    // For example /build/cli.exe becomes Z:\build\cli.exe, while a path that starts with a drive
    // letter keeps it.
    std::wstring path = Widened(TORVEX2_CLI);
    if (path.starts_with(L"/"))
        path = L"Z:" + path;
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

// One argument as CommandLineToArgvW reads it back: quoted, with the backslashes before a quote
// doubled.
std::wstring Quoted(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character tells what they mean. One before a
        // quote gives 2 * 1 + 1 = 3, two for itself and one for the quote; before another
        // character it stays one.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Backslashes at the end stand before the closing quote and would escape it if they were not
    // doubled.
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

std::wstring CommandLine(const std::vector<std::string>& arguments)
{
    std::wstring line = Quoted(Program());
    for (const std::string& argument : arguments)
        line += L" " + Quoted(Widened(argument));
    return line;
}

// Owns one handle and closes it. Two values stand for no handle, as CreateFileW fails with
// INVALID_HANDLE_VALUE and Start with null.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr)
            ::CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// A file the child writes its output to.
Handle OutputFile(const std::wstring& path)
{
    // TRUE makes the handle inheritable; without it the child could not write to it.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return Handle(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Starts the program in folder with its output in out and err; the process, or nothing.
Handle Start(const TempDir& folder, const std::vector<std::string>& arguments, HANDLE out, HANDLE err)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so this string cannot be const.
    std::wstring line = CommandLine(arguments);
    const std::wstring program = Program();
    const std::wstring where = Widened(folder.Root().string());
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, where.c_str(), &startup,
                          &process))
        return Handle(nullptr);
    ::CloseHandle(process.hThread);
    return Handle(process.hProcess);
}

} // namespace

Outcome RunCli(const TempDir& folder, std::vector<std::string> arguments)
{
    const std::string outPath = folder.Path(".stdout");
    const std::string errPath = folder.Path(".stderr");
    Outcome outcome;
    {
        // The inner scope closes the runner's own handles before the files are read back.
        const Handle out = OutputFile(Widened(outPath));
        const Handle err = OutputFile(Widened(errPath));
        const Handle process = Start(folder, arguments, out.get(), err.get());
        if (process.get() == nullptr)
            return outcome;
        ::WaitForSingleObject(process.get(), INFINITE);
        DWORD status = 0;
        if (::GetExitCodeProcess(process.get(), &status))
            outcome.status = static_cast<int>(status);
    }
    outcome.out = testsupport::ReadFile(outPath);
    outcome.err = testsupport::ReadFile(errPath);
    return outcome;
}

bool RunCliAndKill(const TempDir& folder, std::vector<std::string> arguments, std::chrono::microseconds delay)
{
    const Handle nowhere = OutputFile(L"NUL");
    const Handle process = Start(folder, arguments, nowhere.get(), nowhere.get());
    if (process.get() == nullptr)
        return false;
    // Whole milliseconds only: 2700 us waits 2 ms, and anything below 1000 us does not wait at
    // all.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(delay).count();
    if (::WaitForSingleObject(process.get(), static_cast<DWORD>(milliseconds)) != WAIT_TIMEOUT)
        return false;
    ::TerminateProcess(process.get(), 137);
    ::WaitForSingleObject(process.get(), INFINITE);
    // TerminateProcess only starts the end; the wait after it makes sure the child is gone before
    // the test looks at its files.
    return true;
}

} // namespace clirunner
