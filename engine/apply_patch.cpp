#include "engine/apply_patch.h"

#include "engine/texts/apply_texts.h"
#include "engine/checksummed/checksummed_apply.h"
#include "engine/io/file_routines.h"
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

ApplyResult ApplyInPlace(fileio::FileSystem& files, const PatchRoom& room, OpenPatch& patch,
                         const std::string& sourcePath, const std::string& outputPath, const ApplyOptions& options,
                         Passes passes, ProgressPanel& panel, ApplyOutcome& outcome)
{
    const bool checkOnly = passes == Passes::CheckOnly;
    if (!checkOnly && fileio::ResolvedPath(files, outputPath) != fileio::ResolvedPath(files, sourcePath))
        return ApplyError{ApplyFailure::TargetOpening};
    return room.applyInPlace({files, patch.file, patch.length, sourcePath, options.makeBackup && !checkOnly, panel,
                              outcome.notices, options.extend},
                             checkOnly);
}

// Every file this opens is closed when it returns.
ApplyResult ApplyBeside(fileio::FileSystem& files, const PatchRoom& room, OpenPatch& patch,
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
    // A half-patched file must not be read as the one the patch is for, nor its journal left to
    // put old bytes into the new file later.
    if (ApplyResult failed =
            SettleInterruptedRun(files, sourcePath, checkOnly ? JournalUse::LookOnly : JournalUse::Undo,
                                 outcome.notices))
        return failed;
    fileio::File source = fileio::File::Open(
        files, sourcePath, inPlace && !checkOnly ? fileio::Access::ReadWrite : fileio::Access::Read);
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

ApplyOutcome Dispatch(fileio::FileSystem& files, const std::string& sourcePath, const std::string& patchPath,
                      const std::string& outputPath, const ApplyOptions& options, Passes passes, ProgressPanel& panel,
                      Language language)
{
    panel.SetText(kCheckingText.In(language));
    panel.ProcessMessages();
    ApplyOutcome outcome;
    OpenPatch patch;
    outcome.failure = OpenPatchFor(files, sourcePath, patchPath, patch);
    if (!outcome.failure) {
        outcome.format = FormatOf(patch);
        // What is no patch of any format goes to the IPS room, which says so in the words IPS
        // users have always seen.
        const PatchRoom& room = RoomOf(outcome.format == PatchFormat::None ? PatchFormat::Ips : outcome.format);
        outcome.failure = room.applyInPlace
            ? ApplyInPlace(files, room, patch, sourcePath, outputPath, options, passes, panel, outcome)
            : ApplyBeside(files, room, patch, sourcePath, outputPath, options, passes, panel, outcome);
        outcome.checksumsIgnored = options.ignoreChecksums && room.applyBeside && outcome.format != PatchFormat::None;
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

ApplyOutcome ApplyAsSeries(fileio::FileSystem& files, const std::string& targetPath,
                           const std::vector<std::string>& patchPaths, const ApplyOptions& options, Passes passes,
                           ProgressPanel& progressPanel, Language language)
{
    Notices settled;
    if (ApplyResult failed = SettleInterruptedRun(files, targetPath, JournalUse::Undo, settled))
        return ApplyOutcome{.failure = failed, .patchCount = patchPaths.size(), .notices = settled};
    series::SeriesDone done;
    const series::SeriesResult result = series::ApplySeries(files, targetPath, patchPaths,
                                                            SeriesOptionsOf(options, passes), done, progressPanel,
                                                            language);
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

// Whether a patch written in place, which cannot tell the file it is for, is to meet a file
// with a copier header that it may be meant to miss.
bool HeaderUnseen(fileio::FileSystem& files, const std::string& targetPath, const std::vector<std::string>& patchPaths,
                  series::HeaderChoice header)
{
    if (header != series::HeaderChoice::AsItIs || !HasCopierHeaderName(targetPath))
        return false;
    const fileio::File target = fileio::File::Open(files, targetPath, fileio::Access::Read);
    const std::optional<std::int64_t> length = target.IsOpen() ? target.Length() : std::nullopt;
    if (!length || !HasCopierHeader(targetPath, *length))
        return false;
    return std::any_of(patchPaths.begin(), patchPaths.end(), [&files](const std::string& patch) {
        const PatchFormat format = FormatOfFile(files, patch);
        return RoomOf(format == PatchFormat::None ? PatchFormat::Ips : format).applyInPlace != nullptr;
    });
}

// ApplyPatches, or with Passes::CheckOnly CheckPatches.
ApplyOutcome Run(fileio::FileSystem& files, const std::string& targetPath, const std::vector<std::string>& patchPaths,
                 const ApplyOptions& options, Passes passes, ProgressPanel& progressPanel, Language language)
{
    if (series::SeriesNeeded(files, targetPath, patchPaths.size(), SeriesOptionsOf(options, passes)))
        return ApplyAsSeries(files, targetPath, patchPaths, options, passes, progressPanel, language);
    return Dispatch(files, targetPath, patchPaths.front(), targetPath, options, passes, progressPanel, language);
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
                          ProgressPanel& progressPanel, Language language)
{
    ApplyOptions checked = options;
    checked.makeBackup = false;
    checked.outputPath.clear();
    ApplyOutcome outcome = Run(files, targetPath, patchPaths, checked, Passes::CheckOnly, progressPanel, language);
    outcome.headerUnseen = HeaderUnseen(files, targetPath, patchPaths, options.header);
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
    return Dispatch(files, targetPath, patchPath, targetPath, {}, Passes::CheckOnly, progressPanel, language);
}
