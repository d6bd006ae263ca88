#include "engine/apply_patch.h"

#include "engine/texts/apply_texts.h"
#include "engine/checksummed/checksummed_apply.h"
#include "engine/io/file_routines.h"
#include "engine/io/undo_journal.h"
#include "engine/patch_format_of_file.h"
#include "engine/patch_rooms.h"
#include "engine/run/copier_header.h"
#include "engine/run/interrupted_run.h"
#include "engine/run/patch_opening.h"
#include "engine/series/scratch_path.h"
#include "engine/series/series_texts.h"

#include <algorithm>

namespace {

// A series killed on its way leaves whole copies of the file beside it: gone at the next run on
// the file, unless a series still runs on it, which holds the file shared and so keeps this
// opening out.
void RemoveSeriesLeftovers(fileio::FileSystem& files, const std::string& targetPath)
{
    if (fileio::File::Open(files, targetPath, fileio::Access::ReadWrite).IsOpen())
        series::ScratchPath::RemoveLeftoversFor(files, targetPath);
}

enum class Passes { CheckOnly, CheckAndApply };

// The file a check is run on, opened once for reading before anything else looks at it, so that
// its figures and its verdict come from the same opening; not open when nothing regular stands
// there, which opening the patch then tells.
fileio::File OpenToCheck(fileio::FileSystem& files, const std::string& sourcePath)
{
    return fileio::FileExists(files, sourcePath) ? fileio::File::Open(files, sourcePath, fileio::Access::Read)
                                                 : fileio::File();
}

// source is the file a check opened (OpenToCheck); an apply's room opens the file itself.
ApplyResult ApplyInPlace(fileio::FileSystem& files, const PatchRoom& room, OpenPatch& patch, fileio::File& source,
                         const std::string& sourcePath, const std::string& outputPath, const ApplyOptions& options,
                         Passes passes, ProgressPanel& panel, ApplyOutcome& outcome)
{
    const bool checkOnly = passes == Passes::CheckOnly;
    if (!checkOnly && fileio::ResolvedPath(files, outputPath) != fileio::ResolvedPath(files, sourcePath))
        return ApplyError{ApplyFailure::TargetOpening};
    return room.applyInPlace({files, patch.file, patch.length, sourcePath, options.makeBackup && !checkOnly, panel,
                              outcome.notices, options.extend, checkOnly ? &source : nullptr},
                             checkOnly);
}

// The file the patch is applied to, opened as the run needs it; a check's is open already
// (OpenToCheck). A half-patched file must not be read as the one the patch is for, nor its
// journal left to put old bytes into the new file later.
ApplyResult OpenSource(fileio::FileSystem& files, const std::string& sourcePath, bool inPlace, Passes passes,
                       fileio::File& source, Notices& notices)
{
    if (passes == Passes::CheckOnly)
        return source.IsOpen()
            ? SettleInterruptedRun(files, fileio::ResolvedPath(files, sourcePath), source, JournalUse::LookOnly,
                                   notices)
            : std::nullopt;
    source = fileio::File::Open(files, sourcePath, inPlace ? fileio::Access::ReadWrite : fileio::Access::Read);
    if (!source.IsOpen())
        return std::nullopt;
    if (inPlace)
        return SettleInterruptedRun(files, fileio::ResolvedPath(files, sourcePath), source, JournalUse::Undo, notices);
    return UndoInterruptedRun(files, sourcePath, source, notices);
}

// Every file this opens is closed when it returns.
ApplyResult ApplyBeside(fileio::FileSystem& files, const PatchRoom& room, OpenPatch& patch, fileio::File& source,
                        const std::string& sourcePath, const std::string& outputPath, const ApplyOptions& options,
                        Passes passes, ProgressPanel& panel, ApplyOutcome& outcome)
{
    // Opened for writing when it is to be replaced, as an IPS target is: a file that may not be
    // written is refused before the patch is looked at, and no other run changes it meanwhile.
    // A check only reads it, and refuses what the apply could not open.
    const bool inPlace = fileio::ResolvedPath(files, outputPath) == fileio::ResolvedPath(files, sourcePath);
    const bool checkOnly = passes == Passes::CheckOnly;
    fileio::SystemCause refusal{};
    if (inPlace && checkOnly && !fileio::MayWrite(files, sourcePath, refusal))
        return FileFailure(ApplyFailure::TargetOpening, refusal);
    if (ApplyResult failed = OpenSource(files, sourcePath, inPlace, passes, source, outcome.notices))
        return failed;
    const std::int64_t sourceLength = source.IsOpen() ? source.SeekEnd() : -1;
    if (sourceLength < 0)
        return FileFailure(ApplyFailure::TargetOpening, source.Cause());
    // The result takes the file's place under one name: its other names would keep the old bytes.
    if (inPlace && source.LinkCount().value_or(1) > 1)
        return ApplyError{ApplyFailure::TargetHasLinks};
    const ChecksummedRun run{files, patch.file,         patch.length,           source,
                             sourceLength,       sourcePath,             outputPath,
                             options.makeBackup, options.ignoreChecksums, panel,
                             outcome.notices,    options.reverse};
    RunVerdict verdict;
    if (ApplyResult failed = room.applyBeside(run, checkOnly, verdict))
        return failed;
    outcome.reversed = verdict.reversed;
    outcome.alreadyPatched = verdict.alreadyPatched;
    // The apply builds the result beside the file it replaces: a folder that takes no new file
    // would fail it there, once every check had passed.
    if (checkOnly && !verdict.alreadyPatched && !fileio::MayCreateBeside(files, outputPath, refusal))
        return FileFailure(ApplyFailure::TargetOpening, refusal);
    if (checkOnly && verdict.resultSize && !fileio::RoomBeside(files, outputPath, *verdict.resultSize))
        return FileFailure(ApplyFailure::TargetWriting, fileio::SystemCause::NoSpace);
    return std::nullopt;
}

// What the open patch holds, read from its start; nothing when it is not whole.
std::optional<PatchDescription> DescriptionOf(OpenPatch& patch, Language language)
{
    PatchDescription description;
    if (DescribeOpenPatch(patch, description, {}, language))
        return std::nullopt;
    return description;
}

// The same, read on its own from the patch at patchPath.
std::optional<PatchDescription> DescriptionOf(fileio::FileSystem& files, const std::string& patchPath,
                                              Language language)
{
    PatchDescription description;
    if (DescribePatch(files, patchPath, description, {}, language))
        return std::nullopt;
    return description;
}

// checked is the file a check runs on (OpenToCheck), which every check is given; an apply opens
// the file itself. figures, when given, get the patch's description.
ApplyOutcome Dispatch(fileio::FileSystem& files, const std::string& sourcePath, const std::string& patchPath,
                      const std::string& outputPath, const ApplyOptions& options, Passes passes, ProgressPanel& panel,
                      Language language, fileio::File* checked = nullptr, CheckFigures* figures = nullptr)
{
    panel.SetText(kCheckingText.In(language));
    panel.ProcessMessages();
    ApplyOutcome outcome;
    fileio::File unopened;
    fileio::File& source = checked ? *checked : unopened;
    OpenPatch patch;
    outcome.failure = OpenPatchFor(files, sourcePath, patchPath, patch);
    if (!outcome.failure) {
        outcome.format = FormatOf(patch);
        // What is no patch of any format goes to the IPS room, which says so in the words IPS
        // users have always seen.
        const PatchRoom& room = RoomOf(outcome.format == PatchFormat::None ? PatchFormat::Ips : outcome.format);
        outcome.failure = room.applyInPlace
            ? ApplyInPlace(files, room, patch, source, sourcePath, outputPath, options, passes, panel, outcome)
            : ApplyBeside(files, room, patch, source, sourcePath, outputPath, options, passes, panel, outcome);
        outcome.checksumsIgnored = options.ignoreChecksums && room.applyBeside && outcome.format != PatchFormat::None;
        if (figures)
            figures->firstPatch = DescriptionOf(patch, language);
    }
    panel.SetText("");
    return outcome;
}

series::SeriesOptions SeriesOptionsOf(const ApplyOptions& options, Passes passes)
{
    return {.makeBackup = options.makeBackup,
            .header = options.header,
            .ignoreChecksums = options.ignoreChecksums,
            .reverse = options.reverse,
            .outputPath = options.outputPath,
            .extend = options.extend,
            .checkOnly = passes == Passes::CheckOnly};
}

// The format of a patch that is not open yet; None when it cannot be read.
PatchFormat FormatOfFile(fileio::FileSystem& files, const std::string& patchPath)
{
    return PatchFormatOfFile(files, patchPath).value_or(PatchFormat::None);
}

// The run a killed apply left on the file: an apply undoes it first; a check only tells that it
// waits.
ApplyResult SettleBeforeSeries(fileio::FileSystem& files, const std::string& targetPath, Passes passes,
                               fileio::File& target, Notices& settled)
{
    if (passes == Passes::CheckAndApply)
        return UndoInterruptedRun(files, targetPath, target, settled);
    return target.IsOpen()
        ? SettleInterruptedRun(files, fileio::ResolvedPath(files, targetPath), target, JournalUse::LookOnly, settled)
        : std::nullopt;
}

// target is the file at targetPath, opened for reading by the caller, or tried to; the series
// reads it rather than opening it again.
ApplyOutcome ApplyAsSeries(fileio::FileSystem& files, const std::string& targetPath,
                           const std::vector<std::string>& patchPaths, const ApplyOptions& options, Passes passes,
                           ProgressPanel& progressPanel, Language language, fileio::File& target)
{
    Notices settled;
    if (ApplyResult failed = SettleBeforeSeries(files, targetPath, passes, target, settled))
        return ApplyOutcome{.failure = failed, .patchCount = patchPaths.size(), .notices = settled};
    series::SeriesDone done;
    const series::SeriesResult result = series::ApplySeries(files, targetPath, patchPaths,
                                                            SeriesOptionsOf(options, passes), done, progressPanel,
                                                            language, &target);
    ApplyOutcome outcome{.format = patchPaths.size() == 1 ? FormatOfFile(files, patchPaths.front()) : PatchFormat::None,
                         .reversed = done.reversed,
                         .alreadyPatched = done.alreadyPatched,
                         .checksumsIgnored = options.ignoreChecksums,
                         .headerKept = done.headerKept,
                         .patchCount = patchPaths.size(),
                         .notices = settled};
    outcome.notices.insert(outcome.notices.end(), done.notices.begin(), done.notices.end());
    if (result) {
        outcome.patchNumber = result->patchNumber;
        if (const auto* error = std::get_if<ApplyError>(&result->failure))
            outcome.failure = *error;
        else
            outcome.headerFailure = std::get<series::HeaderFailure>(result->failure);
    }
    return outcome;
}

// The length of a file a check opened; nothing when it could not be read.
std::optional<std::int64_t> LengthOf(fileio::File& checked)
{
    return checked.IsOpen() ? checked.Length() : std::nullopt;
}

// Whether a patch written in place, which cannot tell the file it is for, is to meet a file
// with a copier header that it may be meant to miss. The one patch's format is the outcome's.
bool HeaderUnseen(fileio::FileSystem& files, const std::string& targetPath, std::optional<std::int64_t> targetLength,
                  const std::vector<std::string>& patchPaths, series::HeaderChoice header, PatchFormat onePatchFormat)
{
    if (header != series::HeaderChoice::AsItIs || !targetLength || !HasCopierHeader(targetPath, *targetLength))
        return false;
    return std::any_of(patchPaths.begin(), patchPaths.end(), [&](const std::string& patch) {
        const PatchFormat format = patchPaths.size() == 1 ? onePatchFormat : FormatOfFile(files, patch);
        return RoomOf(format == PatchFormat::None ? PatchFormat::Ips : format).applyInPlace != nullptr;
    });
}

// ApplyPatches, or with Passes::CheckOnly CheckPatches; checked and figures as for Dispatch.
ApplyOutcome Run(fileio::FileSystem& files, const std::string& targetPath, const std::vector<std::string>& patchPaths,
                 const ApplyOptions& options, Passes passes, ProgressPanel& progressPanel, Language language,
                 fileio::File* checked = nullptr, CheckFigures* figures = nullptr)
{
    const series::SeriesOptions seriesOptions = SeriesOptionsOf(options, passes);
    // An apply reads the file here only where its length may tell a copier header (by its name)
    // or it goes through a series anyway; one patch applied straight opens it as it needs it.
    fileio::File looked;
    if (!checked && (HasCopierHeaderName(targetPath) || series::SeriesNeeded(targetPath, std::nullopt,
                                                                                 patchPaths.size(), seriesOptions)))
        looked = fileio::File::Open(files, targetPath, fileio::Access::Read);
    fileio::File& target = checked ? *checked : looked;
    if (!series::SeriesNeeded(targetPath, LengthOf(target), patchPaths.size(), seriesOptions)) {
        looked.Close();
        return Dispatch(files, targetPath, patchPaths.front(), targetPath, options, passes, progressPanel, language,
                        checked, figures);
    }
    if (figures)
        figures->firstPatch = DescriptionOf(files, patchPaths.front(), language);
    return ApplyAsSeries(files, targetPath, patchPaths, options, passes, progressPanel, language, target);
}

} // namespace

std::string MessageOf(const ApplyOutcome& outcome, Language language)
{
    if (!outcome.Failed())
        return "";
    series::SeriesError error{outcome.patchNumber, outcome.patchCount, ApplyError{}};
    if (outcome.headerFailure)
        error.failure = *outcome.headerFailure;
    else
        error.failure = *outcome.failure;
    return series::MessageOf(error, language);
}

ApplyOutcome ApplyPatches(fileio::FileSystem& files, const std::string& targetPath,
                          const std::vector<std::string>& patchPaths, const ApplyOptions& options,
                          ProgressPanel& progressPanel, Language language)
{
    return Run(files, targetPath, patchPaths, options, Passes::CheckAndApply, progressPanel, language);
}

ApplyOutcome CheckPatches(fileio::FileSystem& files, const std::string& targetPath,
                          const std::vector<std::string>& patchPaths, const ApplyOptions& options,
                          ProgressPanel& progressPanel, Language language, CheckFigures* figures)
{
    ApplyOptions checked = options;
    checked.makeBackup = false;
    checked.outputPath.clear();
    fileio::File target = OpenToCheck(files, targetPath);
    if (figures) {
        *figures = {};
        if (target.IsOpen())
            figures->target = TargetFiguresOf(target, targetPath, progressPanel);
    }
    ApplyOutcome outcome =
        Run(files, targetPath, patchPaths, checked, Passes::CheckOnly, progressPanel, language, &target, figures);
    outcome.headerUnseen =
        HeaderUnseen(files, targetPath, LengthOf(target), patchPaths, options.header, outcome.format);
    return outcome;
}

ApplyOutcome ApplyPatch(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                        const ApplyOptions& options, ProgressPanel& progressPanel, Language language)
{
    RemoveSeriesLeftovers(files, targetPath);
    return Dispatch(files, targetPath, patchPath, targetPath, options, Passes::CheckAndApply, progressPanel, language);
}

ApplyOutcome ApplyPatchInto(fileio::FileSystem& files, const std::string& sourcePath, const std::string& patchPath,
                            const std::string& outputPath, const ApplyOptions& options, ProgressPanel& progressPanel,
                            Language language)
{
    return Dispatch(files, sourcePath, patchPath, outputPath, options, Passes::CheckAndApply, progressPanel, language);
}

ApplyOutcome CheckPatch(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                        ProgressPanel& progressPanel, Language language)
{
    RemoveSeriesLeftovers(files, targetPath);
    fileio::File target = OpenToCheck(files, targetPath);
    return Dispatch(files, targetPath, patchPath, targetPath, {}, Passes::CheckOnly, progressPanel, language, &target);
}
