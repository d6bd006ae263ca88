// The current and the original file read side by side, a chunk at a time, each padded with zeros
// past its own end: the makers that compare bytes at equal offsets then need not mind which file
// is the longer.
#pragma once

#include "engine/make_result.h"
#include "engine/making/patch_output.h"
#include "engine/making/source_checks.h"
#include "engine/run/progress_panel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// Both files' bytes at offset: as many as the step holds, zeros past each file's end; held, how
// many of them the file had. The bytes are the maker's to change until the next step.
struct ChunkPair {
    std::int64_t offset = 0;
    std::span<unsigned char> current;
    std::span<unsigned char> original;
    std::size_t currentHeld = 0;
    std::size_t originalHeld = 0;
};

// Whether the chunk that reaches the end stops there, or holds chunkSize bytes as every other
// does (the formats of fixed blocks), zeros past the end.
enum class LastChunk { Cut, Whole };

class ChunkPairs {
public:
    // The memory for two chunks of chunkSize bytes, had without throwing.
    ChunkPairs(std::int64_t chunkSize, LastChunk last);
    ChunkPairs(const ChunkPairs&) = delete;
    ChunkPairs& operator=(const ChunkPairs&) = delete;

    // False when that memory could not be had: a maker then fails with NotEnoughMemory.
    bool Allocated() const { return current_ && original_; }
    std::int64_t ChunkSize() const { return chunkSize_; }
    // How many bytes the chunk at offset holds in a walk up to length.
    std::int64_t CountAt(std::int64_t offset, std::int64_t length) const
    {
        return last_ == LastChunk::Whole ? chunkSize_ : std::min(chunkSize_, length - offset);
    }

    // count bytes (at most the chunk size) of both files at offset into pair; a failed read is
    // CurrentReading or OriginalReading with its cause.
    MakeResult Read(MeasuredSources& sources, std::int64_t offset, std::int64_t count, ChunkPair& pair);

private:
    std::int64_t chunkSize_;
    LastChunk last_;
    std::unique_ptr<unsigned char[]> current_;
    std::unique_ptr<unsigned char[]> original_;
};

// Hands step every pair of chunks up to length, in rising offsets, telling progress before each
// and once at the end. Stops at the first failed read, at a write to output that failed, and when
// the panel is cancelled.
template <typename Step>
MakeResult WalkChunks(ChunkPairs& chunks, MeasuredSources& sources, std::int64_t length, PatchOutput& output,
                      ProgressPanel& panel, Step step)
{
    for (std::int64_t offset = 0; offset < length; offset += chunks.ChunkSize()) {
        if (!ReportProgress(panel, offset, length))
            return MakeFailure::Cancelled;
        ChunkPair pair;
        if (const MakeResult failed = chunks.Read(sources, offset, chunks.CountAt(offset, length), pair))
            return failed;
        step(pair);
        if (output.Failed())
            return output.WritingFailure();
    }
    if (!ReportProgress(panel, length, length))
        return MakeFailure::Cancelled;
    return std::nullopt;
}
