// What the command line asks for, worked out from the arguments alone: no file is touched here.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace cli {

struct ApplyRequest {
    std::string target;
    std::string patch;
    bool backup = false;
    std::string language = "English"; // handed to the engine as typed
};

struct MakeRequest {
    std::string current;
    std::string original;
    std::string patch;
    std::string language = "English";
    bool compact = false;
};

// The usage text asked for with --help, for standard output.
struct HelpRequest {
    std::string text;
};

// What was wrong, followed by the usage text, for standard error.
struct UsageError {
    std::string text;
};

using Request = std::variant<ApplyRequest, MakeRequest, HelpRequest, UsageError>;

// arguments excludes the program name. A --help anywhere wins over every other mistake, so a
// user who is stuck can always get the usage text.
Request ParseCommandLine(const std::vector<std::string>& arguments);

} // namespace cli
