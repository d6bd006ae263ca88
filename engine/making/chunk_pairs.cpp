#include "engine/making/chunk_pairs.h"

#include <algorithm>
#include <new>
#include <optional>

namespace {

// A read gives fewer bytes than asked only at the file's end, so one read that falls short of
// what the measured length promised means the file could not be read as measured.
std::optional<std::size_t> ReadPadded(fileio::File& file, std::int64_t length, std::int64_t offset,
                                      std::span<unsigned char> chunk)
{
    const std::int64_t held = std::clamp<std::int64_t>(length - offset, 0, static_cast<std::int64_t>(chunk.size()));
    if (held > 0 && file.ReadAt(chunk.data(), held, offset) != held)
        return std::nullopt;
    std::fill(chunk.begin() + held, chunk.end(), 0);
    return static_cast<std::size_t>(held);
}

} // namespace

ChunkPairs::ChunkPairs(std::int64_t chunkSize, LastChunk last)
    : chunkSize_(chunkSize), last_(last), current_(new (std::nothrow) unsigned char[chunkSize]),
      original_(new (std::nothrow) unsigned char[chunkSize])
{
}

MakeResult ChunkPairs::Read(MeasuredSources& sources, std::int64_t offset, std::int64_t count, ChunkPair& pair)
{
    pair.offset = offset;
    pair.current = {current_.get(), static_cast<std::size_t>(count)};
    pair.original = {original_.get(), static_cast<std::size_t>(count)};
    const auto currentHeld = ReadPadded(sources.current, sources.currentLength, offset, pair.current);
    if (!currentHeld)
        return FileFailure(MakeFailure::CurrentReading, sources.current.Cause());
    const auto originalHeld = ReadPadded(sources.original, sources.originalLength, offset, pair.original);
    if (!originalHeld)
        return FileFailure(MakeFailure::OriginalReading, sources.original.Cause());
    pair.currentHeld = *currentHeld;
    pair.originalHeld = *originalHeld;
    return std::nullopt;
}
