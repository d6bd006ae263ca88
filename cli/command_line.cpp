#include "command_line.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace cli {
namespace {

constexpr std::string_view kProgram = "torvex2-cli";

constexpr std::string_view kGeneralUsage =
    "Usage:\n"
    "  torvex2-cli apply [--backup] [--language NAME] TARGET PATCH\n"
    "  torvex2-cli make [--compact] [--language NAME] CURRENT ORIGINAL PATCH\n"
    "  torvex2-cli [apply|make] --help\n"
    "\n"
    "apply  checks the IPS patch PATCH against TARGET, then patches TARGET in place\n"
    "make   writes PATCH, the IPS patch that turns ORIGINAL into CURRENT\n"
    "\n"
    "Exit status: 0 done, 1 the operation failed, 2 bad command line.\n";

constexpr std::string_view kApplyUsage =
    "Usage: torvex2-cli apply [--backup] [--language NAME] TARGET PATCH\n"
    "Checks the IPS patch PATCH against TARGET, then patches TARGET in place.\n"
    "  --backup         first copy TARGET to TARGET.bak\n"
    "  --language NAME  Thai for Thai messages; any other name gives English\n";

constexpr std::string_view kMakeUsage =
    "Usage: torvex2-cli make [--compact] [--language NAME] CURRENT ORIGINAL PATCH\n"
    "Writes PATCH, the IPS patch that turns ORIGINAL into CURRENT.\n"
    "  --compact        choose the records for the smallest patch\n"
    "  --language NAME  Thai for Thai messages; any other name gives English\n";

bool IsHelp(std::string_view argument)
{
    return argument == "--help" || argument == "-h";
}

UsageError Mistake(std::string_view what, std::string_view usage)
{
    return UsageError{std::string(kProgram) + ": " + std::string(what) + "\n" + std::string(usage)};
}

// The options and file names after the command word, sorted out but not yet checked for count.
struct Words {
    std::vector<std::string> files;
    std::optional<std::string> language;
    bool backup = false;
    bool compact = false;
    std::optional<std::string> mistake;
};

Words SortOut(const std::vector<std::string>& arguments)
{
    Words words;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size() && !words.mistake; ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            words.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--backup") {
            words.backup = true;
        } else if (argument == "--compact") {
            words.compact = true;
        } else if (argument == "--language" || argument.starts_with("--language=")) {
            // A name that looks like an option is one the user meant as an option: taken as the
            // name, "--language --backup" would silently make no backup.
            const bool joined = argument != "--language";
            if (!joined && i + 1 == arguments.size())
                words.mistake = "--language needs a name";
            else if (const std::string name = joined ? argument.substr(argument.find('=') + 1) : arguments[++i];
                     name.starts_with("--"))
                words.mistake = "--language needs a name, not the option " + name;
            else
                words.language = name;
        } else {
            words.mistake = "unknown option " + argument;
        }
    }
    return words;
}

Request ParseApply(const std::vector<std::string>& arguments)
{
    const Words words = SortOut(arguments);
    if (words.mistake)
        return Mistake(*words.mistake, kApplyUsage);
    if (words.compact)
        return Mistake("apply has no --compact", kApplyUsage);
    if (words.files.size() != 2)
        return Mistake("apply takes a TARGET and a PATCH", kApplyUsage);
    ApplyRequest request{words.files[0], words.files[1], words.backup};
    if (words.language)
        request.language = *words.language;
    return request;
}

Request ParseMake(const std::vector<std::string>& arguments)
{
    const Words words = SortOut(arguments);
    if (words.mistake)
        return Mistake(*words.mistake, kMakeUsage);
    if (words.backup)
        return Mistake("make has no --backup", kMakeUsage);
    if (words.files.size() != 3)
        return Mistake("make takes a CURRENT, an ORIGINAL and a PATCH", kMakeUsage);
    MakeRequest request{words.files[0], words.files[1], words.files[2]};
    if (words.language)
        request.language = *words.language;
    request.compact = words.compact;
    return request;
}

} // namespace

Request ParseCommandLine(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return Mistake("no command given", kGeneralUsage);
    const std::string& command = arguments.front();
    // Past "--" a "--help" is a file name.
    const auto optionsEnd = std::find(arguments.begin(), arguments.end(), "--");
    const bool helpAsked = std::any_of(arguments.begin(), optionsEnd, IsHelp);
    if (command == "apply")
        return helpAsked ? Request(HelpRequest{std::string(kApplyUsage)}) : ParseApply(arguments);
    if (command == "make")
        return helpAsked ? Request(HelpRequest{std::string(kMakeUsage)}) : ParseMake(arguments);
    if (helpAsked)
        return HelpRequest{std::string(kGeneralUsage)};
    return Mistake("unknown command " + command, kGeneralUsage);
}

} // namespace cli
