#include "engine/ups/make_ups.h"

#include "engine/codec/crc32.h"
#include "engine/io/file_routines.h"
#include "engine/texts/make_texts.h"
#include "engine/making/chunk_pairs.h"
#include "engine/making/patch_output.h"
#include "engine/making/source_checks.h"
#include "engine/ups/ups_hunk_writer.h"

#include <algorithm>

namespace {

constexpr std::int64_t kChunkSize = 1 << 20;

MakeResult CreatePatch(fileio::FileSystem& files, MeasuredSources& sources, const std::string& patchPath,
                       ProgressPanel& panel, Notices& notices)
{
    auto& [current, original, currentLength, originalLength] = sources;
    ChunkPairs chunks(kChunkSize, LastChunk::Cut);
    if (!chunks.Allocated())
        return MakeFailure::NotEnoughMemory;

    PatchOutput output(files, patchPath);
    if (const auto failure = output.StartFailure())
        return *failure;
    ups::HunkWriter writer(output);
    writer.Start(static_cast<std::uint64_t>(originalLength), static_cast<std::uint64_t>(currentLength));
    codec::Crc32 currentCrc;
    codec::Crc32 originalCrc;
    const std::int64_t longer = std::max(currentLength, originalLength);
    if (const MakeResult failed = WalkChunks(chunks, sources, longer, output, panel, [&](const ChunkPair& pair) {
            currentCrc.Update(pair.current.first(pair.currentHeld));
            originalCrc.Update(pair.original.first(pair.originalHeld));
            for (std::size_t i = 0; i < pair.current.size(); ++i)
                pair.current[i] ^= pair.original[i];
            writer.Add(pair.current);
        }))
        return failed;
    writer.Finish(originalCrc.Value(), currentCrc.Value());
    return output.Commit(notices);
}

} // namespace

MakeResult MakeUPS(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                   const std::string& patchPath, ProgressPanel& progressPanel, Language language, Notices* notices)
{
    return MakingFromSources(files, currentPath, originalPath, patchPath, progressPanel, language, notices,
                             [&](MeasuredSources& sources, Notices& told) {
                                 return CreatePatch(files, sources, patchPath, progressPanel, told);
                             });
}
