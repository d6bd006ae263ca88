#include "engine/checksummed/checksummed_apply.h"

#include "engine/run/backup_copy.h"
#include "engine/checksummed/file_checksum.h"
#include "engine/io/ending_signals.h"
#include "engine/io/replacing_file.h"

#include <algorithm>

ApplyResult CheckPatchChecksum(fileio::File& patch, std::int64_t patchLength, std::uint32_t patchCrc)
{
    const std::optional<std::uint32_t> crc = Crc32OfFile(patch, 0, patchLength - 4);
    if (!crc)
        return FileFailure(ApplyFailure::PatchOpening, patch.Cause());
    if (*crc != patchCrc)
        return ApplyError{ApplyFailure::PatchChecksumWrong};
    return std::nullopt;
}

std::optional<FileFacts> FactsOf(fileio::File& file, std::int64_t length, ProgressPanel& panel)
{
    const std::optional<std::uint32_t> crc = Crc32OfFile(file, 0, length, &panel);
    if (!crc)
        return std::nullopt;
    return FileFacts{static_cast<std::uint64_t>(length), *crc};
}

ApplyError SourceReadFailure(const ChecksummedRun& run)
{
    return run.panel.Cancelled() ? ApplyError{ApplyFailure::Cancelled}
                                 : FileFailure(ApplyFailure::TargetOpening, run.source.Cause());
}

ApplyResult BuildAndReplace(const ChecksummedRun& run, std::uint64_t resultSize, std::uint32_t resultCrc,
                            const std::function<ApplyResult(ResultOutput&)>& build)
{
    return BuildAndReplace(run, resultSize, build, [&](const ResultOutput& output) -> ApplyResult {
        if (!run.ignoreChecksums && output.Crc32() != resultCrc)
            return ApplyError{ApplyFailure::ResultChecksumWrong};
        return std::nullopt;
    });
}

ApplyResult BuildAndReplace(const ChecksummedRun& run, std::uint64_t resultSize,
                            const std::function<ApplyResult(ResultOutput&)>& build)
{
    return BuildAndReplace(run, resultSize, build, [](const ResultOutput&) -> ApplyResult { return std::nullopt; });
}

ApplyResult BuildAndReplace(const ChecksummedRun& run, std::uint64_t resultSize,
                            const std::function<ApplyResult(ResultOutput&)>& build,
                            const std::function<ApplyResult(const ResultOutput&)>& check)
{
    // In place, this run holds the file already, locked against a second opening of it: so the
    // open file itself is the model whose owner, bits and access list the result takes. A new
    // file holds the source's bytes, changed: it is no more open than the source (a series'
    // working copy is owner-only), and never runs as the source's owner.
    std::optional<fileio::ReplacingFile> placed;
    const std::string resolved = fileio::ResolvedPath(run.files, run.outputPath);
    if (resolved == fileio::ResolvedPath(run.files, run.sourcePath))
        placed.emplace(run.files, resolved, run.source);
    else if (run.files.KindOf(resolved) == fileio::EntryKind::Missing)
        placed.emplace(run.files, run.outputPath, run.source);
    else
        placed.emplace(run.files, run.outputPath);
    fileio::ReplacingFile& result = *placed;
    if (!result.IsOpen())
        return FileFailure(ApplyFailure::TargetOpening, result.Cause());
    // A patch of a few bytes can ask for a result of 2^62 bytes: refused before the first is
    // written, not once the disk is full hours later. The file it replaces frees its room only
    // after the result is whole.
    if (!fileio::RoomBeside(run.files, run.outputPath, resultSize))
        return FileFailure(ApplyFailure::TargetWriting, fileio::SystemCause::NoSpace);
    ResultOutput output(result.Contents(), static_cast<std::int64_t>(resultSize), run.panel);
    ApplyResult built = build(output);
    // Whatever the build made of its failing output, the new file goes and the old one stays.
    if (output.Cancelled())
        return ApplyError{ApplyFailure::Cancelled};
    if (built)
        return built;
    if (!output.Finish())
        return output.Cancelled() ? ApplyError{ApplyFailure::Cancelled}
                                  : FileFailure(ApplyFailure::TargetWriting, output.Cause());
    if (static_cast<std::uint64_t>(output.Position()) != resultSize)
        return ApplyError{ApplyFailure::PatchTruncated};
    if (ApplyResult refused = check(output))
        return refused;
    // The result on the disk first: a backup must not take the place of the one there for a
    // result that then fails to follow it.
    std::optional<BackupCopy> backup;
    if (run.makeBackup) {
        if (!result.Contents().Sync())
            return FileFailure(ApplyFailure::TargetWriting, result.Contents().Cause());
        const std::optional<fileio::FileId> patchId[] = {run.patch.Id()};
        backup.emplace(run.files, run.outputPath, run.source, patchId, run.panel);
    }
    // From the new backup's rename to the result's, a signal would leave the file unpatched
    // with its older backup set aside.
    const fileio::EndingSignalsHeld held;
    if (backup) {
        if (ApplyResult failed = backup->Commit(run.notices))
            return failed;
    }
    // Windows renames nothing over a file that is open, even by the one renaming.
    run.source.Close();
    if (!result.Commit()) {
        if (!result.Renamed())
            return FileFailure(ApplyFailure::TargetWriting, result.Cause());
        run.notices.push_back(Notice::MayNotBeOnDisk);
    }
    if (backup)
        backup->PatchedFileInPlace();
    if (result.DroppedSetIdBits())
        run.notices.push_back(Notice::SetIdBitsDropped);
    return std::nullopt;
}

bool CopyFromFile(fileio::File& file, std::uint64_t position, std::uint64_t length, ResultOutput& output)
{
    while (length > 0) {
        std::int64_t count = 0;
        unsigned char* place = output.Room(static_cast<std::int64_t>(std::min<std::uint64_t>(length, INT64_MAX)), count);
        if (file.ReadAt(place, count, static_cast<std::int64_t>(position)) != count)
            return false;
        output.Advance(count);
        position += static_cast<std::uint64_t>(count);
        length -= static_cast<std::uint64_t>(count);
    }
    return true;
}
