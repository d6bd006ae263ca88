#include "engine/aps_n64/make_aps_n64.h"

#include "engine/aps_n64/aps_n64_format.h"
#include "engine/aps_n64/cartridge.h"
#include "engine/aps_n64/record_writer.h"
#include "engine/codec/little_endian.h"
#include "engine/io/file_routines.h"
#include "engine/making/patch_output.h"
#include "engine/making/source_checks.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace aps_n64;

constexpr std::int64_t kChunkSize = 1 << 20;

// The chunk of file at offset, zeros where the file has ended; false when a read fails.
bool ReadChunk(fileio::File& file, std::int64_t length, std::int64_t offset, unsigned char* chunk, std::int64_t count)
{
    const std::int64_t wanted = std::clamp<std::int64_t>(length - offset, 0, count);
    for (std::int64_t done = 0; done < wanted;) {
        const std::int64_t read = file.ReadAt(chunk + done, wanted - done, offset + done);
        if (read <= 0)
            return false;
        done += read;
    }
    std::fill(chunk + wanted, chunk + count, 0);
    return true;
}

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

MakeResult WriteRecords(fileio::File& current, std::int64_t currentLength, fileio::File& original,
                        std::int64_t originalLength, PatchOutput& output, ProgressPanel& panel)
{
    std::unique_ptr<unsigned char[]> now(new (std::nothrow) unsigned char[kChunkSize]);
    std::unique_ptr<unsigned char[]> before(new (std::nothrow) unsigned char[kChunkSize]);
    if (!now || !before)
        return MakeFailure::NotEnoughMemory;
    RecordWriter records(output);
    for (std::int64_t offset = 0; offset < currentLength; offset += kChunkSize) {
        if (!ReportProgress(panel, offset, currentLength))
            return MakeFailure::Cancelled;
        const std::int64_t count = std::min(kChunkSize, currentLength - offset);
        if (!ReadChunk(current, currentLength, offset, now.get(), count))
            return FileFailure(MakeFailure::CurrentReading, current.Cause());
        if (!ReadChunk(original, originalLength, offset, before.get(), count))
            return FileFailure(MakeFailure::OriginalReading, original.Cause());
        for (std::int64_t i = 0; i < count; ++i)
            if (now[i] != before[i])
                records.Changed(static_cast<std::uint32_t>(offset + i), now[i]);
        if (output.Failed())
            return output.WritingFailure();
    }
    records.Finish();
    if (!ReportProgress(panel, currentLength, currentLength))
        return MakeFailure::Cancelled;
    return std::nullopt;
}

MakeResult CreatePatch(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                       const std::string& patchPath, ProgressPanel& panel, Language language,
                       const std::string& descriptionPath, Notices& notices)
{
    auto started =
        StartWithSources(files, currentPath, originalPath, patchPath, MakeFailure::PatchFileIsSource, panel, language);
    if (const auto* failure = std::get_if<MakeError>(&started))
        return *failure;
    auto& [current, original, currentLength, originalLength] = std::get<MeasuredSources>(started);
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
    if (const MakeResult failed = WriteRecords(current, currentLength, original, originalLength, output, panel))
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
    return MakingWith(progressPanel, notices, [&](Notices& told) {
        return CreatePatch(files, currentPath, originalPath, patchPath, progressPanel, language, descriptionPath, told);
    });
}
