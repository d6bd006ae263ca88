#include "engine/apply_patch.h"

#include "engine/apply_texts.h"
#include "engine/bps/apply_bps.h"
#include "engine/checksummed_apply.h"
#include "engine/io/file_routines.h"
#include "engine/ips/apply_ips.h"
#include "engine/ups/apply_ups.h"

#include <array>

namespace {

enum class Passes { CheckOnly, CheckAndApply };

// The format of the patch at path; nothing when it cannot be opened or read.
std::optional<PatchFormat> FormatOf(fileio::File& patch)
{
    std::array<unsigned char, kPatchMagicSize> first{};
    const std::int64_t got = patch.ReadAt(first.data(), kPatchMagicSize, 0);
    if (got < 0)
        return std::nullopt;
    return PatchFormatOf({first.data(), static_cast<std::size_t>(got)});
}

ApplyOutcome ApplyIpsPatch(const std::string& sourcePath, const std::string& patchPath, const std::string& outputPath,
                           const ApplyOptions& options, Passes passes, ProgressPanel& panel, Language language,
                           PatchFormat format)
{
    ApplyOutcome outcome{.format = format};
    if (passes == Passes::CheckOnly)
        outcome.failure = CheckIPS(sourcePath, patchPath, panel, language, &outcome.notices);
    else if (fileio::ResolvedPath(outputPath) != fileio::ResolvedPath(sourcePath))
        outcome.failure = ApplyError{ApplyFailure::TargetOpening};
    else
        outcome.failure = ApplyIPS(sourcePath, patchPath, options.makeBackup, panel, language, &outcome.notices);
    return outcome;
}

// Every file this opens is closed when it returns.
ApplyOutcome ApplyChecksummed(const std::string& sourcePath, const std::string& patchPath,
                              const std::string& outputPath, const ApplyOptions& options, Passes passes,
                              ProgressPanel& panel, PatchFormat format)
{
    ApplyOutcome outcome{.format = format};
    fileio::File patch = fileio::File::Open(patchPath, fileio::Access::Read);
    const std::int64_t patchLength = patch.IsOpen() ? patch.SeekEnd() : -1;
    if (patchLength < 0) {
        outcome.failure = FileFailure(ApplyFailure::PatchOpening, patch.Cause());
        return outcome;
    }
    // Opened for writing when it is to be replaced, as an IPS target is: a file that may not be
    // written is refused before the patch is looked at, and no other run changes it meanwhile.
    // A check only reads it, shared with other readers, and refuses what the apply could not open.
    const bool inPlace = fileio::ResolvedPath(outputPath) == fileio::ResolvedPath(sourcePath);
    const bool checkOnly = passes == Passes::CheckOnly;
    fileio::SystemCause refusal{};
    if (inPlace && checkOnly && !fileio::MayWrite(sourcePath, refusal)) {
        outcome.failure = FileFailure(ApplyFailure::TargetOpening, refusal);
        return outcome;
    }
    fileio::File source = fileio::File::Open(
        sourcePath, inPlace && !checkOnly ? fileio::Access::ReadWrite : fileio::Access::Read);
    const std::int64_t sourceLength = source.IsOpen() ? source.SeekEnd() : -1;
    if (sourceLength < 0) {
        outcome.failure = FileFailure(ApplyFailure::TargetOpening, source.Cause());
        return outcome;
    }
    const ChecksummedRun run{patch,      patchLength,        source,
                             sourceLength,       sourcePath,         outputPath,
                             options.makeBackup, options.ignoreChecksums, panel,
                             outcome.notices};
    outcome.failure = format == PatchFormat::Bps ? bps::Apply(run, checkOnly)
                                                 : ups::Apply(run, checkOnly, outcome.reversed);
    // The apply builds the result beside the file it replaces: a folder that takes no new file
    // would fail it there, once every checksum had been found right.
    if (!outcome.failure && checkOnly && !fileio::MayCreateBeside(outputPath, refusal))
        outcome.failure = FileFailure(ApplyFailure::TargetOpening, refusal);
    return outcome;
}

// Everything that is not plainly a BPS or UPS patch goes to the IPS engine, which says what is
// missing, what cannot be opened and what is no patch in the words IPS users have always seen.
ApplyOutcome Dispatch(const std::string& sourcePath, const std::string& patchPath, const std::string& outputPath,
                      const ApplyOptions& options, Passes passes, ProgressPanel& panel, Language language)
{
    std::optional<PatchFormat> format;
    {
        fileio::File patch = fileio::File::Open(patchPath, fileio::Access::Read);
        if (patch.IsOpen())
            format = FormatOf(patch);
    }
    if (format != PatchFormat::Bps && format != PatchFormat::Ups)
        return ApplyIpsPatch(sourcePath, patchPath, outputPath, options, passes, panel, language,
                             format.value_or(PatchFormat::None));

    panel.SetText(kCheckingText.In(language));
    panel.ProcessMessages();
    ApplyOutcome outcome{.format = *format};
    if (fileio::SystemCause missing{}; !fileio::FileExists(sourcePath, missing))
        outcome.failure = FileFailure(ApplyFailure::TargetMissing, missing);
    else
        outcome = ApplyChecksummed(sourcePath, patchPath, outputPath, options, passes, panel, *format);
    panel.SetText("");
    return outcome;
}

} // namespace

ApplyOutcome ApplyPatch(const std::string& targetPath, const std::string& patchPath, const ApplyOptions& options,
                        ProgressPanel& progressPanel, Language language)
{
    return Dispatch(targetPath, patchPath, targetPath, options, Passes::CheckAndApply, progressPanel, language);
}

ApplyOutcome ApplyPatchInto(const std::string& sourcePath, const std::string& patchPath,
                            const std::string& outputPath, const ApplyOptions& options, ProgressPanel& progressPanel,
                            Language language)
{
    return Dispatch(sourcePath, patchPath, outputPath, options, Passes::CheckAndApply, progressPanel, language);
}

ApplyOutcome CheckPatch(const std::string& targetPath, const std::string& patchPath, ProgressPanel& progressPanel,
                        Language language)
{
    return Dispatch(targetPath, patchPath, targetPath, {}, Passes::CheckOnly, progressPanel, language);
}
