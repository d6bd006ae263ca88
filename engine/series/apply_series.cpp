#include "engine/series/apply_series.h"

#include "engine/apply_patch.h"
#include "engine/texts/apply_texts.h"
#include "engine/run/backup_copy.h"
#include "engine/run/copier_header.h"
#include "engine/run/copy_progress.h"
#include "engine/run/patch_opening.h"
#include "engine/io/ending_signals.h"
#include "engine/io/file_routines.h"
#include "engine/io/replacing_file.h"
#include "engine/patch_format_of_file.h"
#include "engine/series/output_place.h"
#include "engine/series/scratch_path.h"

#include <algorithm>
#include <array>
#include <list>
#include <memory>

namespace series {
namespace {

constexpr std::int64_t kCopyPieceSize = 1 << 20;

SeriesError OfFile(ApplyFailure failure, std::size_t patchCount)
{
    return SeriesError{0, patchCount, ApplyError{failure}};
}

SeriesError OfFile(ApplyFailure failure, fileio::SystemCause cause, std::size_t patchCount)
{
    return SeriesError{0, patchCount, FileFailure(failure, cause)};
}

// A copy that failed: stopped by the user, or for the cause the system gave.
SeriesError CopyFailed(const ProgressPanel& panel, fileio::SystemCause cause, std::size_t patchCount)
{
    return panel.Cancelled() ? OfFile(ApplyFailure::Cancelled, patchCount)
                             : OfFile(ApplyFailure::TargetWriting, cause, patchCount);
}

// Copies length bytes of from, starting at fromOffset, into to at toOffset; step is told after
// every piece.
bool CopyStretch(fileio::File& from, std::int64_t fromOffset, std::int64_t length, fileio::File& to,
                 std::int64_t toOffset, const fileio::CopyStep& step)
{
    const auto buffer = std::make_unique<unsigned char[]>(kCopyPieceSize);
    for (std::int64_t done = 0; done < length;) {
        const std::int64_t read = from.ReadAt(buffer.get(), std::min(kCopyPieceSize, length - done), fromOffset + done);
        if (read <= 0 || !to.WriteAt(buffer.get(), read, toOffset + done))
            return false;
        done += read;
        if (!step(done, length))
            return false;
    }
    return true;
}

// The file as the patches are to see it, in a working copy: the whole file, the file without its
// header, or the file behind a header of zeros.
bool CopyForPatches(fileio::File& target, std::int64_t length, HeaderChoice header, fileio::File& copy,
                    const fileio::CopyStep& step)
{
    switch (header) {
    case HeaderChoice::AsItIs:
        return target.CopyTo(copy, step);
    case HeaderChoice::Strip:
        return CopyStretch(target, kCopierHeaderSize, length - kCopierHeaderSize, copy, 0, step);
    case HeaderChoice::Add: {
        const std::array<unsigned char, kCopierHeaderSize> zeros{};
        return copy.WriteAt(zeros.data(), kCopierHeaderSize, 0)
            && CopyStretch(target, 0, length, copy, kCopierHeaderSize, step);
    }
    }
    return false;
}

// The patched copy as the file is to hold it: the header put back before it, or the added one
// dropped.
bool CopyBack(fileio::File& target, HeaderChoice header, fileio::File& patched, fileio::File& result,
              const fileio::CopyStep& step)
{
    const std::optional<std::int64_t> length = patched.Length();
    if (!length)
        return false;
    if (header == HeaderChoice::Strip)
        return CopyStretch(target, 0, kCopierHeaderSize, result, 0, step)
            && CopyStretch(patched, 0, *length, result, kCopierHeaderSize, step);
    return CopyStretch(patched, kCopierHeaderSize, *length - kCopierHeaderSize, result, 0, step);
}

// The checks that need only the paths: every file there, the file to patch first.
SeriesResult CheckPresence(fileio::FileSystem& files, const std::string& targetPath,
                           const std::vector<std::string>& patchPaths)
{
    const std::size_t count = patchPaths.size();
    fileio::SystemCause cause{};
    const bool targetExists = fileio::FileExists(files, targetPath, cause);
    if (!targetExists && !fileio::FileExists(files, patchPaths.front()))
        return OfFile(ApplyFailure::BothMissing, count);
    if (!targetExists)
        return SeriesError{0, count, MissingTarget(files, targetPath, cause)};
    for (std::size_t i = 0; i < count; ++i)
        if (!fileio::FileExists(files, patchPaths[i], cause))
            return SeriesError{i + 1, count, FileFailure(ApplyFailure::PatchMissing, cause)};
    return std::nullopt;
}

// The working copies of one run, each removed at the end: the first, then one more for each BPS
// or UPS patch, which builds its result beside its source. An IPS patch goes into the copy in
// place.
class WorkingCopies {
public:
    WorkingCopies(fileio::FileSystem& files, const std::string& targetPath) : files_(files), targetPath_(targetPath) {}

    // A new path for the next copy; empty when none could be found.
    const std::string& Next()
    {
        if (copies_.size() > 1)
            copies_.pop_front();
        return copies_.emplace_back(files_, targetPath_).Path();
    }
    const std::string& Current() const { return copies_.back().Path(); }
    // Gives up the copy Next() made, which a patch left unwritten: the one before is current again.
    void Drop() { copies_.pop_back(); }

private:
    fileio::FileSystem& files_;
    std::string targetPath_;
    std::list<ScratchPath> copies_;
};

// The first working copy: the file as the patches are to see it. On failure, why: the copy's
// cause, a full disk say, unless only reading the file failed.
std::optional<fileio::SystemCause> MakeFirstCopy(fileio::FileSystem& files, fileio::File& target, std::int64_t length,
                                                 HeaderChoice header, const std::string& path,
                                                 const fileio::CopyStep& step)
{
    fileio::CreateFailure failure = fileio::CreateFailure::Other;
    fileio::File copy = fileio::File::CreateNew(files, path, failure);
    if (copy.IsOpen() && CopyForPatches(target, length, header, copy, step) && copy.Close())
        return std::nullopt;
    return copy.Cause() != fileio::SystemCause::Unnamed ? copy.Cause() : target.Cause();
}

// Every patch in turn into the working copies; the first failure. What the patches found goes
// into done.
SeriesResult ApplyAll(fileio::FileSystem& files, const std::vector<std::string>& patchPaths,
                      const SeriesOptions& options, WorkingCopies& copies, SeriesDone& done,
                      ProgressPanel& progressPanel, Language language)
{
    std::size_t alreadyIn = 0;
    done.reversed = false;
    const std::size_t count = patchPaths.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (progressPanel.Cancelled())
            return OfFile(ApplyFailure::Cancelled, count);
        const std::optional<PatchFormat> format = PatchFormatOfFile(files, patchPaths[i]);
        const bool inPlace = format != PatchFormat::Bps && format != PatchFormat::Ups;
        const std::string source = copies.Current();
        const std::string& output = inPlace ? copies.Current() : copies.Next();
        if (output.empty())
            return OfFile(ApplyFailure::TargetWriting, count);
        const ApplyOptions stepOptions{
            .ignoreChecksums = options.ignoreChecksums, .reverse = options.reverse, .extend = options.extend};
        const ApplyOutcome outcome =
            ApplyPatchInto(files, source, patchPaths[i], output, stepOptions, progressPanel, language);
        if (outcome.failure)
            return SeriesError{i + 1, count, *outcome.failure};
        if (outcome.alreadyPatched && !inPlace)
            copies.Drop();
        alreadyIn += outcome.alreadyPatched ? 1 : 0;
        done.reversed = done.reversed || outcome.reversed;
    }
    done.alreadyPatched = alreadyIn == count;
    return std::nullopt;
}

// Where the result goes.
const std::string& DestinationOf(const std::string& targetPath, const SeriesOptions& options)
{
    return options.outputPath.empty() ? targetPath : options.outputPath;
}

// Puts the whole result in the file's place, with the backup first when asked; what it found to
// tell goes into notices.
SeriesResult PutInPlace(fileio::FileSystem& files, const std::string& targetPath, fileio::File& target,
                        const std::vector<std::string>& patchPaths, bool makeBackup, fileio::ReplacingFile& result,
                        Notices& notices, ProgressPanel& panel)
{
    const std::size_t count = patchPaths.size();
    // The result on the disk first: a backup must not take the place of the one there for a
    // result that then fails to follow it.
    std::optional<BackupCopy> backup;
    if (makeBackup) {
        if (!result.Contents().Sync())
            return OfFile(ApplyFailure::TargetWriting, result.Contents().Cause(), count);
        std::vector<std::optional<fileio::FileId>> patchIds;
        for (const std::string& patch : patchPaths)
            patchIds.push_back(fileio::IdOf(files, patch));
        backup.emplace(files, targetPath, target, patchIds, panel);
    }
    // From the new backup's rename to the result's, a signal would leave the file unpatched
    // with its older backup set aside.
    const fileio::EndingSignalsHeld held;
    if (backup) {
        if (ApplyResult failed = backup->Commit(notices))
            return SeriesError{0, count, *failed};
    }
    // Closed first: Windows renames nothing over a file that is held open.
    target.Close();
    if (!result.Commit()) {
        if (!result.Renamed())
            return OfFile(ApplyFailure::TargetWriting, result.Cause(), count);
        notices.push_back(Notice::MayNotBeOnDisk);
    }
    if (backup)
        backup->PatchedFileInPlace();
    if (result.DroppedSetIdBits())
        notices.push_back(Notice::SetIdBitsDropped);
    return std::nullopt;
}

// One run with the header choice made. The working copies stand beside the destination, which
// one rename then gives the result.
SeriesResult ApplyWith(fileio::FileSystem& files, const std::string& targetPath, fileio::File& target,
                       std::int64_t length, const std::vector<std::string>& patchPaths, const SeriesOptions& options,
                       SeriesDone& done, ProgressPanel& progressPanel, Language language)
{
    const std::size_t count = patchPaths.size();
    const std::string& destination = DestinationOf(targetPath, options);
    WorkingCopies copies(files, destination);
    if (copies.Next().empty())
        return OfFile(ApplyFailure::TargetWriting, count);
    if (const auto failed = MakeFirstCopy(files, target, length, options.header, copies.Current(),
                                          CopyProgress(progressPanel)))
        return CopyFailed(progressPanel, *failed, count);
    if (SeriesResult failed = ApplyAll(files, patchPaths, options, copies, done, progressPanel, language))
        return failed;
    // Nothing to put in place: the file stays as it is, and no backup is made of it.
    if (done.alreadyPatched || options.checkOnly)
        return std::nullopt;
    if (progressPanel.Cancelled())
        return OfFile(ApplyFailure::Cancelled, count);

    fileio::File patched = fileio::File::Open(files, copies.Current(), fileio::Access::Read);
    const std::optional<std::int64_t> patchedLength = patched.IsOpen() ? patched.Length() : std::nullopt;
    if (!patchedLength)
        return OfFile(ApplyFailure::TargetWriting, patched.Cause(), count);
    // Dropping the added header would take the file's own bytes with it, or leave nothing.
    if (options.header == HeaderChoice::Add && *patchedLength < kCopierHeaderSize)
        return SeriesError{0, count, HeaderFailure::AddedHeaderCut};
    // In the file's place, a copy of the file held, as every result that takes its place is: its
    // setuid and setgid bits dropped; a new file otherwise.
    std::optional<fileio::ReplacingFile> placed;
    if (options.outputPath.empty())
        placed.emplace(files, fileio::ResolvedPath(files, targetPath), target);
    else
        placed.emplace(files, destination);
    fileio::ReplacingFile& result = *placed;
    if (!result.IsOpen())
        return OfFile(ApplyFailure::TargetWriting, result.Cause(), count);
    const bool copied = options.header == HeaderChoice::AsItIs
        ? patched.CopyTo(result.Contents(), CopyProgress(progressPanel))
        : CopyBack(target, options.header, patched, result.Contents(), CopyProgress(progressPanel));
    if (!copied) {
        const fileio::SystemCause written = result.Contents().Cause();
        return CopyFailed(progressPanel, written != fileio::SystemCause::Unnamed ? written : patched.Cause(), count);
    }
    return PutInPlace(files, targetPath, target, patchPaths, options.makeBackup && options.outputPath.empty(), result,
                      done.notices, progressPanel);
}

bool IsWrongFile(const SeriesResult& result)
{
    const auto* error = result ? std::get_if<ApplyError>(&result->failure) : nullptr;
    return error && error->failure == ApplyFailure::WrongFile;
}

// Every write of a run into a new file goes beside it, the file itself only read: a failed one is
// the new file's.
SeriesResult AsNewFileWriting(SeriesResult result)
{
    auto* error = result ? std::get_if<ApplyError>(&result->failure) : nullptr;
    if (error && error->failure == ApplyFailure::TargetWriting)
        error->failure = ApplyFailure::OutputWriting;
    return result;
}

SeriesResult Apply(fileio::FileSystem& files, const std::string& targetPath, const std::vector<std::string>& patchPaths,
                   const SeriesOptions& options, SeriesDone& done, ProgressPanel& progressPanel, Language language,
                   fileio::File* heldTarget)
{
    const std::size_t count = patchPaths.size();
    if (count == 0)
        return std::nullopt;
    if (SeriesResult failed = CheckPresence(files, targetPath, patchPaths))
        return failed;
    const bool intoNewFile = !options.outputPath.empty();
    if (intoNewFile) {
        if (ApplyResult refused = RefusedOutput(files, options.outputPath, targetPath, patchPaths))
            return SeriesError{0, count, *refused};
    }
    // A file the patches could not be written into in place is refused, as when they are, though
    // the copy would replace it. Held from here until the copy is about to take its place, shared
    // with readers only: no other run changes it meanwhile.
    if (fileio::SystemCause refusal{}; !intoNewFile && !fileio::MayWrite(files, targetPath, refusal))
        return OfFile(ApplyFailure::TargetOpening, refusal, count);
    fileio::File opened;
    if (!heldTarget)
        opened = fileio::File::Open(files, targetPath, fileio::Access::Read);
    fileio::File& target = heldTarget ? *heldTarget : opened;
    if (!target.IsOpen())
        return OfFile(ApplyFailure::TargetOpening, target.Cause(), count);
    const std::optional<std::int64_t> length = target.Length();
    if (!length)
        return OfFile(ApplyFailure::TargetOpening, target.Cause(), count);
    // The copy takes the file's place under one name: its other names would keep the old bytes.
    if (target.LinkCount().value_or(1) > 1)
        return OfFile(ApplyFailure::TargetHasLinks, count);
    const bool headered = HasCopierHeader(targetPath, *length);
    if (options.header == HeaderChoice::Strip && !headered)
        return SeriesError{0, count, HeaderFailure::NoHeader};
    if (options.header == HeaderChoice::Add && headered)
        return SeriesError{0, count, HeaderFailure::HeaderPresent};

    ScratchPath::RemoveLeftoversFor(files, DestinationOf(targetPath, options));
    SeriesResult result = ApplyWith(files, targetPath, target, *length, patchPaths, options, done, progressPanel,
                                    language);
    done.headerKept = !result && options.header == HeaderChoice::Strip;
    // A BPS or UPS patch that is not for the whole file may be for the file without its header:
    // then it goes there, and the header stays. Otherwise the first answer stands, unless the
    // second went further.
    if (IsWrongFile(result) && headered && options.header == HeaderChoice::AsItIs) {
        SeriesOptions stripped = options;
        stripped.header = HeaderChoice::Strip;
        SeriesResult second = ApplyWith(files, targetPath, target, *length, patchPaths, stripped, done, progressPanel,
                                        language);
        done.headerKept = !second;
        if (!second || second->patchNumber > result->patchNumber)
            result = second;
    }
    return intoNewFile ? AsNewFileWriting(std::move(result)) : result;
}

} // namespace

SeriesResult ApplySeries(fileio::FileSystem& files, const std::string& targetPath,
                         const std::vector<std::string>& patchPaths, const SeriesOptions& options, SeriesDone& done,
                         ProgressPanel& progressPanel, Language language, fileio::File* heldTarget)
{
    done = {};
    progressPanel.SetText(kCheckingText.In(language));
    progressPanel.ProcessMessages();
    const SeriesResult result = Apply(files, targetPath, patchPaths, options, done, progressPanel, language, heldTarget);
    progressPanel.SetText("");
    return result;
}

bool SeriesNeeded(const std::string& targetPath, std::optional<std::int64_t> targetLength, std::size_t patchCount,
                  const SeriesOptions& options)
{
    if (patchCount != 1 || options.header != HeaderChoice::AsItIs || !options.outputPath.empty())
        return true;
    return targetLength && HasCopierHeader(targetPath, *targetLength);
}

} // namespace series
