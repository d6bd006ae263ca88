// What applying a BPS or a UPS patch shares once the patch has been read: its own CRC-32, the
// size and CRC-32 of the file it is given, and building the result aside and putting it in the
// file's place only once it is whole, on the disk and has the CRC-32 the patch gives for it.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/file_routines.h"
#include "engine/io/patch_reader.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"
#include "engine/checksummed/result_output.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What a BPS or UPS patch says of itself. For UPS the source is its input and the target its
// output.
struct ChecksummedSummary {
    FileFacts source;
    FileFacts target;
    std::uint32_t patchCrc = 0;
    // BPS: the metadata's size and its first kMetadataShown bytes.
    std::uint64_t metadataSize = 0;
    std::string metadata;
    // BPS: the actions of each kind, in the order SourceRead, TargetRead, SourceCopy, TargetCopy.
    std::array<std::uint64_t, 4> actionCounts{};
    // UPS: the hunks.
    std::uint64_t hunks = 0;
};

inline constexpr std::size_t kMetadataShown = 64 << 10;

// One run of a BPS or UPS patch, with its files open.
struct ChecksummedRun {
    fileio::FileSystem& files;
    fileio::File& patch;
    std::int64_t patchLength;
    fileio::File& source; // the file the patch is applied to
    std::int64_t sourceLength;
    const std::string& sourcePath;
    const std::string& outputPath; // where the result goes: sourcePath itself to patch in place
    bool makeBackup;               // a copy of the source at outputPath + ".bak" first
    bool ignoreChecksums;
    ProgressPanel& panel;
    Notices& notices; // what the caller should be told besides the outcome
    // Turn a file that already is the patch's result back into the one it is for, where the
    // format can; without it such a file is left alone and told as already patched.
    bool reverseAsked = false;
};

// What a run found of the file besides success or failure, for the formats that can tell.
struct RunVerdict {
    bool reversed = false;       // the file was the patch's result and was turned back, as asked
    bool alreadyPatched = false; // the file already is the patch's result: nothing was written
    // A check's: the size of the result the apply would build, where the format tells it, so
    // that a check refuses what the disk cannot hold as the apply would.
    std::optional<std::uint64_t> resultSize{};
};

// PatchChecksumWrong unless the CRC-32 of the patch's bytes up to its last 4 is patchCrc.
ApplyResult CheckPatchChecksum(fileio::File& patch, std::int64_t patchLength, std::uint32_t patchCrc);

// The format's read of the whole structure, then CheckPatchChecksum against its footer: a patch
// is trusted, whether applied or described, only once both have passed.
template <typename Structure, typename ReadStructure>
ApplyResult ReadCheckedStructure(fileio::File& patch, std::int64_t patchLength, PatchReader& reader,
                                 Structure& structure, ReadStructure readStructure)
{
    if (ApplyResult failed = readStructure(reader, patchLength, structure))
        return failed;
    return CheckPatchChecksum(patch, patchLength, structure.footer.patchCrc);
}

// The size and CRC-32 of the first length bytes of file, read as panel is told; nothing when
// reading it failed or the user stopped it (see SourceReadFailure).
std::optional<FileFacts> FactsOf(fileio::File& file, std::int64_t length, ProgressPanel& panel);

// Why reading the run's source through came to nothing: the user stopped it, or a read failed.
ApplyError SourceReadFailure(const ChecksummedRun& run);

// Builds the result with build into a new file beside run.outputPath; checks that it holds
// resultSize bytes with CRC-32 resultCrc (the CRC-32 unless run.ignoreChecksums), makes the
// backup when asked, and renames the new file over run.outputPath. Every failure leaves the
// file at outputPath as it was and no new file behind; a result in place whose folder could not
// be flushed is a success, with a notice.
ApplyResult BuildAndReplace(const ChecksummedRun& run, std::uint64_t resultSize, std::uint32_t resultCrc,
                            const std::function<ApplyResult(ResultOutput&)>& build);
// The same for a format that carries no CRC-32 of its result: only the size is checked.
ApplyResult BuildAndReplace(const ChecksummedRun& run, std::uint64_t resultSize,
                            const std::function<ApplyResult(ResultOutput&)>& build);

// The same for a format that names its result by other means than a CRC-32: check is asked,
// once the result is whole and on its way to the disk, whether it may take the file's place.
ApplyResult BuildAndReplace(const ChecksummedRun& run, std::uint64_t resultSize,
                            const std::function<ApplyResult(ResultOutput&)>& build,
                            const std::function<ApplyResult(const ResultOutput&)>& check);

// Copies length bytes of file from position into output; false when a read fell short.
bool CopyFromFile(fileio::File& file, std::uint64_t position, std::uint64_t length, ResultOutput& output);
