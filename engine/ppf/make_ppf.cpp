#include "engine/ppf/make_ppf.h"

#include "engine/io/file_routines.h"
#include "engine/making/chunk_pairs.h"
#include "engine/making/patch_output.h"
#include "engine/ppf/ppf_format.h"
#include "engine/ppf/record_writer.h"
#include "engine/making/source_checks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace ppf {
namespace {

constexpr std::int64_t kChunkSize = 1 << 20;

bool NamesGiImage(const std::string& path)
{
    const std::string_view ending = ".gi";
    if (path.size() < ending.size())
        return false;
    return std::equal(ending.begin(), ending.end(), path.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The first 50 bytes of the file at path, or fewer when it is shorter.
std::variant<std::string, MakeError> DescriptionFrom(fileio::FileSystem& files, const std::string& path)
{
    if (path.empty())
        return std::string();
    fileio::File file = fileio::File::Open(files, path, fileio::Access::Read);
    if (!file.IsOpen())
        return FileFailure(MakeFailure::MetadataReading, file.Cause());
    std::string description(static_cast<std::size_t>(kDescriptionSize), '\0');
    const std::int64_t read = file.ReadAt(description.data(), kDescriptionSize, 0);
    if (read < 0)
        return FileFailure(MakeFailure::MetadataReading, file.Cause());
    description.resize(static_cast<std::size_t>(read));
    return description;
}

// The header up to the records, the validation block included when the original has one.
MakeResult WriteHeader(PatchSink& sink, fileio::File& original, std::int64_t originalLength, bool gi,
                       const std::string& description)
{
    std::vector<unsigned char> header(kHeaderThreeSize, 0);
    std::copy(kMagicThree.begin(), kMagicThree.end(), header.begin());
    header[kVersionBytePosition] = static_cast<unsigned char>(Version::Three);
    std::copy(description.begin(), description.end(), header.begin() + kDescriptionPosition);
    header[kImageTypePosition] = gi ? kImageGi : kImageBin;
    const std::int64_t blockOffset = BlockOffsetOf(header[kImageTypePosition]);
    const bool hasBlock = originalLength - blockOffset >= kBlockSize;
    header[kBlockCheckPosition] = hasBlock ? 1 : 0;
    header[kUndoPosition] = 1;
    if (hasBlock) {
        header.resize(kBlockPosition + kBlockSize);
        if (original.ReadAt(header.data() + kBlockPosition, kBlockSize, blockOffset) != kBlockSize)
            return FileFailure(MakeFailure::OriginalReading, original.Cause());
    }
    sink.Write(header);
    return std::nullopt;
}

// One chunk of both files at offset into records; past the original's end every byte is one.
void AddChunk(RecordWriter& writer, std::uint64_t offset, const unsigned char* current, const unsigned char* original,
              std::int64_t count, std::int64_t originalLength)
{
    const auto changedFrom = static_cast<std::int64_t>(std::max<std::int64_t>(originalLength - static_cast<std::int64_t>(offset), 0));
    for (std::int64_t i = 0; i < count;) {
        const std::uint64_t at = offset + static_cast<std::uint64_t>(i);
        if (current[i] != original[i] || i >= changedFrom) {
            writer.Changed(at, current[i], original[i]);
            ++i;
        } else if (writer.Joining(at)) {
            writer.Unchanged(at, current[i]);
            ++i;
        } else {
            const std::int64_t end = std::min(count, changedFrom);
            i = std::mismatch(current + i, current + end, original + i).first - current;
        }
    }
}

MakeResult CreatePatch(fileio::FileSystem& files, MeasuredSources& sources, const std::string& originalPath,
                       const std::string& patchPath, ProgressPanel& panel, const std::string& descriptionPath,
                       Notices& notices)
{
    auto& [current, original, currentLength, originalLength] = sources;
    if (currentLength < originalLength)
        return MakeFailure::CurrentShorter;
    auto description = DescriptionFrom(files, descriptionPath);
    if (const auto* failure = std::get_if<MakeError>(&description))
        return *failure;
    ChunkPairs chunks(kChunkSize, LastChunk::Cut);
    if (!chunks.Allocated())
        return MakeFailure::NotEnoughMemory;

    PatchOutput output(files, patchPath);
    if (const auto failure = output.StartFailure())
        return *failure;
    if (const auto failure = WriteHeader(output, original, originalLength, NamesGiImage(originalPath),
                                         std::get<std::string>(description)))
        return *failure;
    RecordWriter writer(output);
    if (const MakeResult failed = WalkChunks(chunks, sources, currentLength, output, panel, [&](const ChunkPair& pair) {
            AddChunk(writer, static_cast<std::uint64_t>(pair.offset), pair.current.data(), pair.original.data(),
                     static_cast<std::int64_t>(pair.current.size()), originalLength);
        }))
        return failed;
    writer.Finish();
    return output.Commit(notices);
}

} // namespace

MakeResult MakePPF(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                   const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                   const std::string& descriptionPath, Notices* notices)
{
    return MakingFromSources(files, currentPath, originalPath, patchPath, progressPanel, language, notices,
                             [&](MeasuredSources& sources, Notices& told) {
                                 return CreatePatch(files, sources, originalPath, patchPath, progressPanel,
                                                    descriptionPath, told);
                             });
}

} // namespace ppf
