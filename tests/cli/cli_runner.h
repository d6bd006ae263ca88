// Runs the built torvex2-cli as a shell would, in a scratch folder, on the platform the tests
// are built for.
#pragma once

#include "tests/support/test_support.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace clirunner {

struct Outcome {
    int status = -1;
    testsupport::Bytes out;
    testsupport::Bytes err;
};

// Standard output and error go to the files .stdout and .stderr in folder, so neither is a
// terminal.
Outcome RunCli(const testsupport::TempDir& folder, std::vector<std::string> arguments);

// Starts the program in folder, its output thrown away, and kills it after delay. True when the
// kill came before the program ended.
bool RunCliAndKill(const testsupport::TempDir& folder, std::vector<std::string> arguments,
                   std::chrono::microseconds delay);

#ifndef _WIN32
// Starts the program in folder, its output thrown away, and sends it signal after delay. The
// signal that ended the program, or 0 when it ended on its own.
int RunCliAndSignal(const testsupport::TempDir& folder, std::vector<std::string> arguments,
                    std::chrono::microseconds delay, int signal);

// As RunCli, with a file-size limit for the program and the signal it sends at its default:
// ending the program.
Outcome RunCliUnderFileSizeLimit(const testsupport::TempDir& folder, std::vector<std::string> arguments,
                                 std::int64_t fileSizeLimit);

// As RunCli, with standard output going to output (a device such as /dev/full); out stays empty.
Outcome RunCliWithOutputTo(const testsupport::TempDir& folder, std::vector<std::string> arguments,
                           const std::string& output);

// Standard output and error both on one terminal; returns everything the terminal received, or
// nothing when this machine gives no pseudo-terminal (a container without /dev/pts).
std::optional<Outcome> RunCliOnTerminal(const testsupport::TempDir& folder, std::vector<std::string> arguments);
#endif

} // namespace clirunner
