#include "engine/aps_n64/make_aps_n64.h"

#include "engine/aps_n64/aps_n64_format.h"
#include "engine/aps_n64/cartridge.h"
#include "engine/aps_n64/record_writer.h"
#include "engine/codec/little_endian.h"
#include "engine/io/file_routines.h"
#include "engine/making/chunk_pairs.h"
#include "engine/making/patch_output.h"
#include "engine/making/source_checks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace aps_n64;

constexpr std::int64_t kChunkSize = 1 << 20;

// The description field: the file's bytes padded with spaces.
MakeResult ReadDescription(fileio::FileSystem& files, const std::string& path, std::string& description)
{
    description.assign(kDescriptionSize, ' ');
    if (path.empty())
        return std::nullopt;
    fileio::File file = fileio::File::Open(files, path, fileio::Access::Read);
    const std::optional<std::int64_t> length = file.IsOpen() ? file.Length() : std::nullopt;
    if (!length)
        return FileFailure(MakeFailure::MetadataReading, file.Cause());
    if (*length > kDescriptionSize)
        return MakeFailure::DescriptionTooLong;
    if (file.ReadAt(description.data(), *length, 0) != *length)
        return FileFailure(MakeFailure::MetadataReading, file.Cause());
    return std::nullopt;
}

// The header for original, N64 type when it is an image the format knows.
MakeResult HeaderFor(fileio::File& original, std::int64_t originalLength, const std::string& description,
                     std::uint32_t targetSize, std::string& header)
{
    unsigned char start[kCartridgeHeaderSize] = {};
    const std::int64_t held = std::min(originalLength, kCartridgeHeaderSize);
    if (original.ReadAt(start, held, 0) != held)
        return FileFailure(MakeFailure::OriginalReading, original.Cause());
    const std::optional<unsigned> format = ImageFormatOf(start, originalLength);
    header = std::string(kMagic) + static_cast<char>(format ? kN64Type : kSimpleType) + static_cast<char>(kSimpleEncoding)
        + description;
    if (format) {
        Cartridge cartridge;
        if (ReadCartridge(original, originalLength, *format, cartridge) != CartridgeRead::Read)
            return FileFailure(MakeFailure::OriginalReading, original.Cause());
        header += static_cast<char>(*format);
        header.append(cartridge.id.begin(), cartridge.id.end());
        header += static_cast<char>(cartridge.country);
        header.append(cartridge.crc.begin(), cartridge.crc.end());
        header.append(kPaddingSize, '\0');
    }
    const auto size = codec::LittleEndian32Bytes(targetSize);
    header.append(size.begin(), size.end());
    return std::nullopt;
}

MakeResult WriteRecords(MeasuredSources& sources, PatchOutput& output, ProgressPanel& panel)
{
    ChunkPairs chunks(kChunkSize, LastChunk::Cut);
    if (!chunks.Allocated())
        return MakeFailure::NotEnoughMemory;
    RecordWriter records(output);
    if (const MakeResult failed =
            WalkChunks(chunks, sources, sources.currentLength, output, panel, [&](const ChunkPair& pair) {
                for (std::size_t i = 0; i < pair.current.size(); ++i)
                    if (pair.current[i] != pair.original[i])
                        records.Changed(static_cast<std::uint32_t>(pair.offset + i), pair.current[i]);
            }))
        return failed;
    records.Finish();
    return std::nullopt;
}

MakeResult CreatePatch(fileio::FileSystem& files, MeasuredSources& sources, const std::string& patchPath,
                       ProgressPanel& panel, const std::string& descriptionPath, Notices& notices)
{
    auto& [current, original, currentLength, originalLength] = sources;
    std::string description;
    if (const MakeResult failed = ReadDescription(files, descriptionPath, description))
        return failed;
    if (currentLength > UINT32_MAX)
        return MakeFailure::TooLargeForFormat;
    std::string header;
    if (const MakeResult failed =
            HeaderFor(original, originalLength, description, static_cast<std::uint32_t>(currentLength), header))
        return failed;

    PatchOutput output(files, patchPath);
    if (const auto failure = output.StartFailure())
        return *failure;
    output.Write({reinterpret_cast<const unsigned char*>(header.data()), header.size()});
    if (const MakeResult failed = WriteRecords(sources, output, panel))
        return failed;
    if (output.Failed())
        return output.WritingFailure();
    return output.Commit(notices);
}

} // namespace

MakeResult MakeApsN64(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                      const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                      const std::string& descriptionPath, Notices* notices)
{
    return MakingFromSources(files, currentPath, originalPath, patchPath, progressPanel, language, notices,
                             [&](MeasuredSources& sources, Notices& told) {
                                 return CreatePatch(files, sources, patchPath, progressPanel, descriptionPath, told);
                             });
}
