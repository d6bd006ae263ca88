// torvex2-cli: the engine's two operations from a shell, with the window's texts and rules, and
// two more that look at a patch without changing anything.
#include "engine/apply_patch.h"
#include "engine/texts/apply_texts.h"
#include "engine/texts/cause_texts.h"
#include "cli/check_text.h"
#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/console_close_text.h"
#include "cli/file_info.h"
#include "engine/hashes/hashes_text.h"
#include "cli/output_text.h"
#include "engine/describe_patch.h"
#include "cli/checksummed_info.h"
#include "engine/texts/language.h"
#include "engine/make_patch.h"
#include "engine/texts/make_texts.h"
#include "cli/patch_info.h"
#include "cli/quiet_panel.h"
#include "cli/terminal_panel.h"
#include "engine/series/series_texts.h"
#include "engine/texts/text.h"
#include "app/apply_done.h"
#include "app/window_texts.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

enum ExitStatus { kDone = 0, kFailed = 1, kBadCommandLine = 2 };

// Why writing standard output first failed, as errno told it then: later calls change errno,
// and a stream whose write failed drops its bytes, so the last flush may fail for no told reason.
int outputError = 0;

void Flush(std::FILE* stream)
{
    errno = 0;
    if (std::fflush(stream) != 0 && stream == stdout && outputError == 0)
        outputError = errno;
}

void PrintLine(std::FILE* stream, std::string_view text)
{
    cli::Write(stream, std::string(text) + "\n");
    Flush(stream);
}

// Runs one engine operation with the panel that suits standard error, speaking language; its
// outcome.
template <typename Operation>
auto WithPanel(Language language, Operation operation)
{
    if (cli::StandardErrorIsConsole()) {
        cli::TerminalPanel panel(cli::TerminalPanel::StandardError(), language);
        auto outcome = operation(panel);
        panel.Erase();
        return outcome;
    }
    cli::QuietPanel panel;
    return operation(panel);
}

// Reports the outcome of an engine operation: its notices on standard error, then the failure's
// message, or doneText.
void PrintNotices(const Notices& notices, Language language)
{
    for (const std::string& text : NoticeTexts(notices, language))
        PrintLine(stderr, text);
}

template <typename Failure>
int Report(const Notices& notices, const std::optional<Failure>& failure, const Text& doneText, Language language)
{
    PrintNotices(notices, language);
    if (failure) {
        PrintLine(stderr, MessageOf(*failure, language));
        return kFailed;
    }
    PrintLine(stdout, doneText.In(language));
    return kDone;
}

// Runs one engine operation and reports its outcome. operation(panel, notices) fills notices.
template <typename Operation>
int Run(Operation operation, const Text& doneText, Language language)
{
    Notices notices;
    const auto result = WithPanel(language, [&](ProgressPanel& panel) { return operation(panel, notices); });
    return Report(notices, result, doneText, language);
}

// The size and checksums of a file that is not a patch, on standard output.
int PrintHashes(fileio::FileSystem& files, const cli::InfoRequest& request)
{
    hashes::FileHashes found;
    const hashes::HashResult result = WithPanel(request.language, [&](ProgressPanel& panel) {
        return hashes::HashFile(files, request.patch, hashes::Sums::All, found, panel);
    });
    if (result) {
        PrintLine(stderr, TextOf(hashes::kHashFailureTexts, *result, request.language));
        return kFailed;
    }
    cli::Write(stdout, hashes::HashesText(found, request.language));
    Flush(stdout);
    return kDone;
}

// The target's CRC32 and copier header, on standard output, when the target could be read; beside
// them the CRC32 a BPS or UPS patch expects, when the patch is sound.
void PrintTargetFigures(const CheckFigures& figures, Language language)
{
    if (!figures.target)
        return;
    cli::Write(stdout, cli::TargetText(*figures.target, language));
    if (figures.firstPatch)
        cli::Write(stdout, cli::ExpectedText(*figures.firstPatch, language));
    Flush(stdout);
}

// One patch or several, through the one front door; the done text says when checksums were let
// through and when a copier header stayed.
int Apply(fileio::FileSystem& files, const cli::ApplyRequest& request)
{
    const ApplyOutcome outcome = WithPanel(request.language, [&](ProgressPanel& panel) {
        return ApplyPatches(files, request.target, request.patches,
                            {.makeBackup = request.backup,
                             .ignoreChecksums = request.ignoreChecksums,
                             .header = request.header,
                             .reverse = request.reverse,
                             .outputPath = request.output,
                             .extend = request.extend},
                            panel, request.language);
    });
    PrintNotices(outcome.notices, request.language);
    if (outcome.Failed()) {
        PrintLine(stderr, MessageOf(outcome, request.language));
        return kFailed;
    }
    PrintLine(stdout, app::ApplyDoneText(outcome).In(request.language));
    for (const std::string& line : app::ApplyDoneLines(outcome, request.language))
        PrintLine(stdout, line);
    return kDone;
}

// The line that says how the patches fit the file, for a check that passed.
const Text& FitText(const ApplyOutcome& outcome)
{
    if (outcome.alreadyPatched)
        return kAlreadyPatchedText;
    if (outcome.reversed)
        return cli::kFileIsTheResultText;
    const bool tells = outcome.format != PatchFormat::None && RowOf(outcome.format).tellsFile;
    return tells ? cli::kFileIsTheSourceText : cli::kPatchFitsText;
}

// The target's figures, then whether the patches fit it as apply with the same options would
// find; for the formats that say what file they are for, whether it is that file or the one the
// patch makes. A patch that cannot tell meeting a copier header gets a line on that.
int Check(fileio::FileSystem& files, const cli::CheckRequest& request)
{
    CheckFigures figures;
    const ApplyOutcome outcome = WithPanel(request.language, [&](ProgressPanel& panel) {
        return CheckPatches(files, request.target, request.patches,
                            {.ignoreChecksums = request.ignoreChecksums,
                             .header = request.header,
                             .reverse = request.reverse,
                             .extend = request.extend},
                            panel, request.language, &figures);
    });
    PrintTargetFigures(figures, request.language);
    PrintNotices(outcome.notices, request.language);
    std::FILE* const stream = outcome.Failed() ? stderr : stdout;
    PrintLine(stream, outcome.Failed() ? MessageOf(outcome, request.language)
                                       : std::string(FitText(outcome).In(request.language)));
    if (!outcome.Failed() && outcome.alreadyPatched && outcome.format != PatchFormat::None
        && RowOf(outcome.format).turnsBack)
        PrintLine(stdout, cli::kFileIsTheResultText.In(request.language));
    if (!outcome.Failed() && outcome.headerKept && !outcome.alreadyPatched)
        PrintLine(stdout, cli::kHeaderWouldStayText.In(request.language));
    if (outcome.headerUnseen)
        PrintLine(stream, kCopierHeaderHintText.In(request.language));
    return outcome.Failed() ? kFailed : kDone;
}

// The summary, then with --records every record, on standard output. The records are listed
// only once the whole patch has been read, so a broken patch prints nothing there.
int Describe(fileio::FileSystem& files, const cli::InfoRequest& request)
{
    PatchDescription description;
    bool summaryShown = false;
    const auto showSummary = [&] {
        if (summaryShown)
            return;
        summaryShown = true;
        cli::Write(stdout, cli::DescriptionText(description, request.language));
    };
    const auto listRecord = [&](const ips::Record& record) {
        showSummary();
        cli::Write(stdout, cli::RecordLine(record, request.language));
    };
    const ApplyResult result =
        DescribePatch(files, request.patch, description,
                      request.records ? std::function<void(const ips::Record&)>(listRecord) : nullptr,
                      request.language);
    // A file that is no patch: what names it instead. Told by its first bytes, as the patch was.
    if (description.read && description.format == PatchFormat::None)
        return PrintHashes(files, request);
    if (result) {
        Flush(stdout);
        PrintLine(stderr, MessageOf(*result, request.language));
        return kFailed;
    }
    showSummary();
    Flush(stdout);
    return kDone;
}

// The language a request asks for; English for the texts that have no other.
Language LanguageOf(const cli::Request& request)
{
    return std::visit(
        [](const auto& asked) {
            if constexpr (requires { asked.language; })
                return asked.language;
            else
                return Language::English;
        },
        request);
}

// Runs the request and gives the exit status. Whatever it printed must have reached standard
// output: a lost line (a full disk, /dev/full) fails the command, whatever else it did.
int Carry(fileio::FileSystem& files, const cli::Request& request)
{
    int status = std::visit(
        [&files](const auto& request) -> int {
            using Kind = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<Kind, cli::ApplyRequest>) {
                return Apply(files, request);
            } else if constexpr (std::is_same_v<Kind, cli::MakeRequest>) {
                return Run([&](ProgressPanel& panel, Notices& notices) {
                    return MakePatch(files, request.current, request.original, request.patch, panel, request.language,
                                     MakePatchOptions{request.format, request.compact, request.metadata}, &notices);
                }, app::kMakeTexts.done, request.language);
            } else if constexpr (std::is_same_v<Kind, cli::CheckRequest>) {
                return Check(files, request);
            } else if constexpr (std::is_same_v<Kind, cli::InfoRequest>) {
                return Describe(files, request);
            } else if constexpr (std::is_same_v<Kind, cli::HelpRequest>) {
                cli::Write(stdout, request.text);
                return kDone;
            } else {
                cli::Write(stderr, request.text);
                return kBadCommandLine;
            }
        },
        request);
    Flush(stdout);
    if (std::ferror(stdout)) {
        const FailureCause cause = CauseOf(fileio::CauseOfError(static_cast<unsigned long>(outputError)));
        PrintLine(stderr, WithCauseLine(cli::kOutputWritingText.In(LanguageOf(request)), cause, LanguageOf(request)));
        status = kFailed;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    cli::PrepareConsole();
    const cli::Request request = cli::ParseCommandLine(cli::ProgramArguments(argc, argv));
    const int status = Carry(fileio::PlatformFileSystem(), request);
    cli::KeepOwnConsoleOpen(cli::kPressKeyToCloseText.In(LanguageOf(request)));
    return status;
}
