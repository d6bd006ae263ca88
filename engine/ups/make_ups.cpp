#include "engine/ups/make_ups.h"

#include "engine/codec/crc32.h"
#include "engine/io/file_routines.h"
#include "engine/texts/make_texts.h"
#include "engine/making/patch_output.h"
#include "engine/making/source_checks.h"
#include "engine/ups/ups_hunk_writer.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr std::int64_t kChunkSize = 1 << 20;

// The chunk of file at offset, zeros where the file has ended; false when a read fails.
bool ReadChunk(fileio::File& file, std::int64_t length, std::int64_t offset, unsigned char* chunk, std::int64_t count,
               codec::Crc32& crc)
{
    const std::int64_t wanted = std::clamp<std::int64_t>(length - offset, 0, count);
    for (std::int64_t done = 0; done < wanted;) {
        const std::int64_t read = file.ReadAt(chunk + done, wanted - done, offset + done);
        if (read <= 0)
            return false;
        done += read;
    }
    crc.Update({chunk, static_cast<std::size_t>(wanted)});
    std::fill(chunk + wanted, chunk + count, 0);
    return true;
}

MakeResult CreatePatch(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                       const std::string& patchPath, ProgressPanel& panel, Language language, Notices& notices)
{
    auto started =
        StartWithSources(files, currentPath, originalPath, patchPath, MakeFailure::PatchFileIsSource, panel, language);
    if (const auto* failure = std::get_if<MakeError>(&started))
        return *failure;
    auto& [current, original, currentLength, originalLength] = std::get<MeasuredSources>(started);
    std::unique_ptr<unsigned char[]> currentChunk(new (std::nothrow) unsigned char[kChunkSize]);
    std::unique_ptr<unsigned char[]> originalChunk(new (std::nothrow) unsigned char[kChunkSize]);
    if (!currentChunk || !originalChunk)
        return MakeFailure::NotEnoughMemory;

    PatchOutput output(files, patchPath);
    if (const auto failure = output.StartFailure())
        return *failure;
    ups::HunkWriter writer(output);
    writer.Start(static_cast<std::uint64_t>(originalLength), static_cast<std::uint64_t>(currentLength));
    codec::Crc32 currentCrc;
    codec::Crc32 originalCrc;
    const std::int64_t longer = std::max(currentLength, originalLength);
    for (std::int64_t offset = 0; offset < longer; offset += kChunkSize) {
        if (!ReportProgress(panel, offset, longer))
            return MakeFailure::Cancelled;
        const std::int64_t count = std::min(kChunkSize, longer - offset);
        if (!ReadChunk(current, currentLength, offset, currentChunk.get(), count, currentCrc))
            return FileFailure(MakeFailure::CurrentReading, current.Cause());
        if (!ReadChunk(original, originalLength, offset, originalChunk.get(), count, originalCrc))
            return FileFailure(MakeFailure::OriginalReading, original.Cause());
        for (std::int64_t i = 0; i < count; ++i)
            currentChunk[i] ^= originalChunk[i];
        writer.Add({currentChunk.get(), static_cast<std::size_t>(count)});
        if (output.Failed())
            return output.WritingFailure();
    }
    if (!ReportProgress(panel, longer, longer))
        return MakeFailure::Cancelled;
    writer.Finish(originalCrc.Value(), currentCrc.Value());
    return output.Commit(notices);
}

} // namespace

MakeResult MakeUPS(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                   const std::string& patchPath, ProgressPanel& progressPanel, Language language, Notices* notices)
{
    return MakingWith(progressPanel, notices, [&](Notices& told) {
        return CreatePatch(files, currentPath, originalPath, patchPath, progressPanel, language, told);
    });
}
