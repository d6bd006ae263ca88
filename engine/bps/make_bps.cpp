#include "engine/bps/make_bps.h"

#include "engine/bps/bps_encoder.h"
#include "engine/bps/delta_parser.h"
#include "engine/codec/crc32.h"
#include "engine/io/file_routines.h"
#include "engine/texts/make_texts.h"
#include "engine/making/patch_output.h"
#include "engine/making/source_checks.h"

#include <memory>
#include <new>
#include <optional>
#include <span>
#include <variant>

namespace {

constexpr std::int64_t kReadStep = 1 << 24;
// Files larger than this together are read in pieces; smaller ones are held whole, for the
// densest index and the fastest parse, in some 2 bytes of memory per byte of both.
constexpr std::uint64_t kHeldLimit = std::uint64_t{128} << 20;

// A whole file in memory.
struct Contents {
    std::unique_ptr<unsigned char[]> bytes;
    std::uint64_t size = 0;

    std::span<const unsigned char> View() const { return {bytes.get(), size}; }
};

// A file open for reading and the length it had then.
struct OpenedFile {
    fileio::File file;
    std::uint64_t size = 0;
};

std::variant<OpenedFile, MakeError> OpenSized(fileio::FileSystem& files, const std::string& path, MakeFailure opening,
                                              MakeFailure reading)
{
    OpenedFile opened{fileio::File::Open(files, path, fileio::Access::Read)};
    if (!opened.file.IsOpen())
        return FileFailure(opening, opened.file.Cause());
    const std::optional<std::int64_t> length = opened.file.Length();
    if (!length)
        return FileFailure(reading, opened.file.Cause());
    opened.size = static_cast<std::uint64_t>(*length);
    return opened;
}

// The whole of an opened file, or why it could not be had: reading or want of memory.
std::variant<Contents, MakeError> ReadAll(OpenedFile& opened, MakeFailure reading)
{
    Contents contents;
    contents.size = opened.size;
    // One byte more than the file holds, so an empty file gets a buffer too.
    contents.bytes.reset(new (std::nothrow) unsigned char[contents.size + 1]);
    if (!contents.bytes)
        return MakeFailure::NotEnoughMemory;
    const auto length = static_cast<std::int64_t>(opened.size);
    for (std::int64_t offset = 0; offset < length;) {
        const std::int64_t count =
            opened.file.ReadAt(contents.bytes.get() + offset, std::min(kReadStep, length - offset), offset);
        if (count <= 0)
            return FileFailure(reading, opened.file.Cause());
        offset += count;
    }
    return contents;
}

// Reports progress over both files: the source's while it is indexed, then the target's.
class MakeProgress {
public:
    MakeProgress(ProgressPanel& panel, std::uint64_t total) : panel_(panel), total_(total) {}
    // Whether to go on: false once the run is cancelled.
    bool operator()(std::uint64_t done) const
    {
        return ReportProgress(panel_, static_cast<std::int64_t>(done), static_cast<std::int64_t>(total_));
    }

private:
    ProgressPanel& panel_;
    std::uint64_t total_;
};

// The patch from files held whole: what files this small have always been made by.
MakeResult PatchFromHeldFiles(OpenedFile& originalFile, OpenedFile& currentFile, PatchOutput& output,
                              std::span<const unsigned char> metadata, ProgressPanel& panel, Notices& notices)
{
    auto original = ReadAll(originalFile, MakeFailure::OriginalReading);
    if (const auto* failure = std::get_if<MakeError>(&original))
        return *failure;
    auto current = ReadAll(currentFile, MakeFailure::CurrentReading);
    if (const auto* failure = std::get_if<MakeError>(&current))
        return *failure;
    const std::span<const unsigned char> source = std::get<Contents>(original).View();
    const std::span<const unsigned char> target = std::get<Contents>(current).View();
    bps::ActionEncoder encoder(output);
    encoder.Start(source.size(), target.size(), metadata);
    const MakeProgress progress(panel, source.size() + target.size());
    if (!progress(0))
        return MakeFailure::Cancelled;
    if (!bps::EncodeDelta(source, target, encoder, progress))
        return panel.Cancelled() ? MakeFailure::Cancelled : MakeFailure::NotEnoughMemory;
    if (!progress(source.size() + target.size()))
        return MakeFailure::Cancelled;
    encoder.Finish(codec::Crc32Of(source), codec::Crc32Of(target));
    return output.Commit(notices);
}

// The patch from files read in pieces, in memory bounded whatever their size.
MakeResult PatchFromPagedFiles(OpenedFile& original, OpenedFile& current, PatchOutput& output,
                               std::span<const unsigned char> metadata, ProgressPanel& panel, Notices& notices)
{
    bps::ActionEncoder encoder(output);
    encoder.Start(original.size, current.size, metadata);
    const MakeProgress progress(panel, original.size + current.size);
    if (!progress(0))
        return MakeFailure::Cancelled;
    const bps::PagedDelta delta =
        bps::EncodeDeltaPaged(original.file, original.size, current.file, current.size, encoder, progress);
    switch (delta.outcome) {
    case bps::PagedDelta::Outcome::NotEnoughMemory:
        return MakeFailure::NotEnoughMemory;
    case bps::PagedDelta::Outcome::Stopped:
        return MakeFailure::Cancelled;
    case bps::PagedDelta::Outcome::SourceUnreadable:
        return FileFailure(MakeFailure::OriginalReading, delta.cause);
    case bps::PagedDelta::Outcome::TargetUnreadable:
        return FileFailure(MakeFailure::CurrentReading, delta.cause);
    case bps::PagedDelta::Outcome::Done:
        break;
    }
    if (!progress(original.size + current.size))
        return MakeFailure::Cancelled;
    encoder.Finish(delta.sourceCrc, delta.targetCrc);
    return output.Commit(notices);
}

MakeResult CreatePatch(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                       const std::string& patchPath, ProgressPanel& panel, Language language,
                       const std::string& metadataPath, Notices& notices)
{
    if (const auto failed = StartMaking(files, currentPath, originalPath, patchPath, MakeFailure::PatchFileIsSource,
                                        panel, language))
        return *failed;
    auto original = OpenSized(files, originalPath, MakeFailure::OriginalOpening, MakeFailure::OriginalReading);
    if (const auto* failure = std::get_if<MakeError>(&original))
        return *failure;
    auto current = OpenSized(files, currentPath, MakeFailure::CurrentOpening, MakeFailure::CurrentReading);
    if (const auto* failure = std::get_if<MakeError>(&current))
        return *failure;
    Contents metadata;
    if (!metadataPath.empty()) {
        auto opened = OpenSized(files, metadataPath, MakeFailure::MetadataReading, MakeFailure::MetadataReading);
        if (const auto* failure = std::get_if<MakeError>(&opened))
            return *failure;
        auto read = ReadAll(std::get<OpenedFile>(opened), MakeFailure::MetadataReading);
        if (const auto* failure = std::get_if<MakeError>(&read))
            return *failure;
        metadata = std::move(std::get<Contents>(read));
    }
    PatchOutput output(files, patchPath);
    if (const auto failure = output.StartFailure())
        return *failure;
    OpenedFile& source = std::get<OpenedFile>(original);
    OpenedFile& target = std::get<OpenedFile>(current);
    if (source.size + target.size <= kHeldLimit)
        return PatchFromHeldFiles(source, target, output, metadata.View(), panel, notices);
    return PatchFromPagedFiles(source, target, output, metadata.View(), panel, notices);
}

} // namespace

MakeResult MakeBPS(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                   const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                   const std::string& metadataPath, Notices* notices)
{
    return MakingWith(progressPanel, notices, [&](Notices& told) {
        return CreatePatch(files, currentPath, originalPath, patchPath, progressPanel, language, metadataPath, told);
    });
}
