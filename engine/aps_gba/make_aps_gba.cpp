#include "engine/aps_gba/make_aps_gba.h"

#include "engine/aps_gba/aps_gba_format.h"
#include "engine/aps_gba/crc16.h"
#include "engine/codec/little_endian.h"
#include "engine/io/file_routines.h"
#include "engine/making/patch_output.h"
#include "engine/making/source_checks.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using aps_gba::kBlockSize;

// The file's kBlockSize bytes at offset, zeros where it has ended; false when a read fails.
bool ReadBlock(fileio::File& file, std::int64_t length, std::int64_t offset, unsigned char* block)
{
    const std::int64_t wanted = std::clamp<std::int64_t>(length - offset, 0, kBlockSize);
    for (std::int64_t done = 0; done < wanted;) {
        const std::int64_t read = file.ReadAt(block + done, wanted - done, offset + done);
        if (read <= 0)
            return false;
        done += read;
    }
    std::fill(block + wanted, block + kBlockSize, 0);
    return true;
}

void WriteNumber(PatchOutput& output, std::uint32_t value, std::int64_t size)
{
    const auto bytes = codec::LittleEndian32Bytes(value);
    output.Write({bytes.data(), static_cast<std::size_t>(size)});
}

MakeResult CreatePatch(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                       const std::string& patchPath, ProgressPanel& panel, Language language, Notices& notices)
{
    auto started =
        StartWithSources(files, currentPath, originalPath, patchPath, MakeFailure::PatchFileIsSource, panel, language);
    if (const auto* failure = std::get_if<MakeError>(&started))
        return *failure;
    auto& [current, original, currentLength, originalLength] = std::get<MeasuredSources>(started);
    if (currentLength > UINT32_MAX || originalLength > UINT32_MAX)
        return MakeFailure::TooLargeForFormat;
    std::vector<unsigned char> before(kBlockSize), after(kBlockSize);

    PatchOutput output(files, patchPath);
    if (const auto failure = output.StartFailure())
        return *failure;
    output.Write({reinterpret_cast<const unsigned char*>(aps_gba::kMagic.data()), aps_gba::kMagic.size()});
    WriteNumber(output, static_cast<std::uint32_t>(originalLength), aps_gba::kSizeSize);
    WriteNumber(output, static_cast<std::uint32_t>(currentLength), aps_gba::kSizeSize);
    const std::int64_t longer = std::max(currentLength, originalLength);
    for (std::int64_t offset = 0; offset < longer; offset += kBlockSize) {
        if (!ReportProgress(panel, offset, longer))
            return MakeFailure::Cancelled;
        if (!ReadBlock(current, currentLength, offset, after.data()))
            return FileFailure(MakeFailure::CurrentReading, current.Cause());
        if (!ReadBlock(original, originalLength, offset, before.data()))
            return FileFailure(MakeFailure::OriginalReading, original.Cause());
        if (before == after)
            continue;
        WriteNumber(output, static_cast<std::uint32_t>(offset), aps_gba::kOffsetSize);
        WriteNumber(output, aps_gba::Crc16(before), aps_gba::kCrcSize);
        WriteNumber(output, aps_gba::Crc16(after), aps_gba::kCrcSize);
        for (std::size_t i = 0; i < after.size(); ++i)
            after[i] ^= before[i];
        output.Write(after);
        if (output.Failed())
            return output.WritingFailure();
    }
    if (!ReportProgress(panel, longer, longer))
        return MakeFailure::Cancelled;
    return output.Commit(notices);
}

} // namespace

MakeResult MakeApsGba(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                      const std::string& patchPath, ProgressPanel& progressPanel, Language language, Notices* notices)
{
    return MakingWith(progressPanel, notices, [&](Notices& told) {
        return CreatePatch(files, currentPath, originalPath, patchPath, progressPanel, language, told);
    });
}
