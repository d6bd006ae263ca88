#include "engine/aps_gba/make_aps_gba.h"

#include "engine/aps_gba/aps_gba_format.h"
#include "engine/aps_gba/crc16.h"
#include "engine/codec/little_endian.h"
#include "engine/io/file_routines.h"
#include "engine/making/chunk_pairs.h"
#include "engine/making/patch_output.h"
#include "engine/making/source_checks.h"

#include <algorithm>
#include <cstdint>

namespace {

using aps_gba::kBlockSize;

void WriteNumber(PatchOutput& output, std::uint32_t value, std::int64_t size)
{
    const auto bytes = codec::LittleEndian32Bytes(value);
    output.Write({bytes.data(), static_cast<std::size_t>(size)});
}

MakeResult CreatePatch(fileio::FileSystem& files, MeasuredSources& sources, const std::string& patchPath,
                       ProgressPanel& panel, Notices& notices)
{
    auto& [current, original, currentLength, originalLength] = sources;
    if (currentLength > UINT32_MAX || originalLength > UINT32_MAX)
        return MakeFailure::TooLargeForFormat;
    ChunkPairs blocks(kBlockSize, LastChunk::Whole);
    if (!blocks.Allocated())
        return MakeFailure::NotEnoughMemory;

    PatchOutput output(files, patchPath);
    if (const auto failure = output.StartFailure())
        return *failure;
    output.Write({reinterpret_cast<const unsigned char*>(aps_gba::kMagic.data()), aps_gba::kMagic.size()});
    WriteNumber(output, static_cast<std::uint32_t>(originalLength), aps_gba::kSizeSize);
    WriteNumber(output, static_cast<std::uint32_t>(currentLength), aps_gba::kSizeSize);
    const std::int64_t longer = std::max(currentLength, originalLength);
    if (const MakeResult failed = WalkChunks(blocks, sources, longer, output, panel, [&](const ChunkPair& pair) {
            const auto& [offset, after, before, afterHeld, beforeHeld] = pair;
            if (std::equal(before.begin(), before.end(), after.begin()))
                return;
            WriteNumber(output, static_cast<std::uint32_t>(offset), aps_gba::kOffsetSize);
            WriteNumber(output, aps_gba::Crc16(before), aps_gba::kCrcSize);
            WriteNumber(output, aps_gba::Crc16(after), aps_gba::kCrcSize);
            for (std::size_t i = 0; i < after.size(); ++i)
                after[i] ^= before[i];
            output.Write(after);
        }))
        return failed;
    return output.Commit(notices);
}

} // namespace

MakeResult MakeApsGba(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                      const std::string& patchPath, ProgressPanel& progressPanel, Language language, Notices* notices)
{
    return MakingFromSources(files, currentPath, originalPath, patchPath, progressPanel, language, notices,
                             [&](MeasuredSources& sources, Notices& told) {
                                 return CreatePatch(files, sources, patchPath, progressPanel, told);
                             });
}
