// What torvex2-cli needs of the platform it runs on, apart from files.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Readies the process before anything is printed: UTF-8 output on Windows, no signal for a write
// past a file-size limit on POSIX (the write then fails and is reported, instead of the signal
// ending the program without a word and leaving a half-made file behind).
void PrepareConsole();

// The arguments after the program's name, in UTF-8. Windows hands them over as UTF-16, so a Thai
// file name is read from there; argv would hold them in the console's code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Whether standard error is a console or terminal that a progress line can be drawn on.
bool StandardErrorIsConsole();

} // namespace cli
