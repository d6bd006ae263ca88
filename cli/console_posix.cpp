#include "cli/console.h"

#include <unistd.h>

#include <csignal>

namespace cli {

void PrepareConsole()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool StandardErrorIsConsole()
{
    return ::isatty(STDERR_FILENO);
}

} // namespace cli
