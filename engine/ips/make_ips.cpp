#include "engine/ips/make_ips.h"

#include "engine/ips/compact/byte_vector.h"
#include "engine/ips/compact/compact_ips_file_maker.h"
#include "engine/io/file_routines.h"
#include "engine/ips/ips_file_maker.h"
#include "engine/ips/ips_format.h"
#include "engine/texts/make_texts.h"
#include "engine/making/source_checks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace {

using ips::compact::CompactIPSFileMaker;

// Decimal, not 524,288: both files are read in step, chunk k covering offsets from 500,000 * k.
constexpr std::int64_t kChunkSize = 500'000;
// Each chunk is read and compared in pieces: two pieces of this size are still in the
// processor's cache when they are compared, and the whole runs a few times faster than with one
// read of each chunk.
template <typename Writer>
constexpr std::int64_t kPieceSize = 64 * 1024;
// The compact layout holds back a record's reach and more of each piece fed to see what lies
// within it; in pieces shorter than that it would copy every byte aside.
template <>
constexpr std::int64_t kPieceSize<CompactIPSFileMaker> = 250'000;

std::uint64_t LoadWord(const unsigned char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

bool HasZeroByte(std::uint64_t word)
{
    return ((word - 0x0101010101010101u) & ~word & 0x8080808080808080u) != 0;
}

using ips::compact::ByteVector;
using ips::compact::IsZero;
using ips::compact::LoadByteVector;
// The first place in [from, to) where current and original differ; to when there is none.
// Equal stretches go 64 bytes a step.
std::int64_t FirstDifference(const unsigned char* current, const unsigned char* original, std::int64_t from,
                             std::int64_t to)
{
    std::int64_t i = from;
    while (i + 64 <= to
           && IsZero((LoadByteVector(current + i) ^ LoadByteVector(original + i))
                     | (LoadByteVector(current + i + 16) ^ LoadByteVector(original + i + 16))
                     | (LoadByteVector(current + i + 32) ^ LoadByteVector(original + i + 32))
                     | (LoadByteVector(current + i + 48) ^ LoadByteVector(original + i + 48))))
        i += 64;
    while (i + 8 <= to && LoadWord(current + i) == LoadWord(original + i))
        i += 8;
    while (i < to && current[i] == original[i])
        ++i;
    return i;
}

// The first place in [from, to) where current and original are equal; to when there is none.
// Stretches of changed bytes go 32 bytes a step.
std::int64_t FirstEqual(const unsigned char* current, const unsigned char* original, std::int64_t from,
                        std::int64_t to)
{
    std::int64_t i = from;
    while (i + 32 <= to
           && IsZero(static_cast<ByteVector>(LoadByteVector(current + i) == LoadByteVector(original + i))
                     | static_cast<ByteVector>(LoadByteVector(current + i + 16) == LoadByteVector(original + i + 16))))
        i += 32;
    while (i + 8 <= to && !HasZeroByte(LoadWord(current + i) ^ LoadWord(original + i)))
        i += 8;
    while (i < to && current[i] != original[i])
        ++i;
    return i;
}

// The place, 0 to 7, of the first byte in memory order that a non-zero difference of two
// loaded words marks, and the difference with that byte cleared.
int TakeFirstByte(std::uint64_t& difference)
{
    if constexpr (std::endian::native == std::endian::little) {
        const int place = std::countr_zero(difference) / 8;
        difference &= ~(std::uint64_t{0xFF} << (8 * place));
        return place;
    } else {
        const int place = std::countl_zero(difference) / 8;
        difference &= ~(std::uint64_t{0xFF} << (8 * (7 - place)));
        return place;
    }
}

// Hands the writer every byte of current[0, count) that differs from the original's byte at the
// same place or lies beyond the original's originalCount bytes, and the byte before
// ips::kEofOffset whatever it holds; base is the chunk's offset. Equal stretches go 32 bytes a
// step; a word whose bytes all differ starts a stretch handed over whole, written from the
// chunk; the changed bytes of other words reach the writer one by one, in rising order.
void AddChunk(const ips::Layout& layout, const unsigned char* current, std::int64_t count,
              const unsigned char* original, std::int64_t originalCount, std::int64_t base, IPSFileMaker& writer)
{
    if (const std::int64_t beforeEof = layout.EofOffset() - 1 - base; beforeEof >= 0 && beforeEof < count)
        writer.SetByteBeforeEofOffset(current[beforeEof]);
    const std::int64_t common = std::min(count, originalCount);
    std::int64_t i = 0;
    while (i + 8 <= common) {
        std::uint64_t difference = LoadWord(current + i) ^ LoadWord(original + i);
        if (difference == 0) {
            i = FirstDifference(current, original, i + 8, common);
            continue;
        }
        if (!HasZeroByte(difference)) {
            const std::int64_t end = FirstEqual(current, original, i + 8, common);
            writer.AddBytes(current + i, base + i, end - i, end == common);
            i = end;
            continue;
        }
        while (difference != 0) {
            const std::int64_t at = i + TakeFirstByte(difference);
            writer.AddByte(current[at], base + at);
        }
        i += 8;
    }
    for (; i < common; ++i) {
        if (current[i] != original[i])
            writer.AddByte(current[i], base + i);
    }
    if (common < count)
        writer.AddBytes(current + common, base + common, count - common, true);
}

void AddChunk(const ips::Layout&, const unsigned char* current, std::int64_t count, const unsigned char* original,
              std::int64_t originalCount, std::int64_t, CompactIPSFileMaker& writer)
{
    writer.AddChunk(current, count, original, originalCount);
}

bool AnyChanged(const unsigned char* current, std::int64_t count, const unsigned char* original,
                std::int64_t originalCount)
{
    return count > originalCount
        || (count > 0 && std::memcmp(current, original, static_cast<std::size_t>(count)) != 0);
}

struct Comparison {
    // Why the comparison ended before the end of the current file; nothing when it did not.
    std::optional<MakeError> stop;
    std::int64_t currentLength; // how far the current file was read
};

template <typename Writer>
Comparison Compare(const ips::MakeLayout& made, fileio::File& current, fileio::File& original, Writer& writer,
                   ProgressPanel& panel)
{
    // Both files are read at the piece's own offset, never from where the file stands: a
    // failed read or seek leaves that unknown, and the files must stay in step.
    const std::int64_t size = current.SeekEnd();
    constexpr std::int64_t kPiece = kPieceSize<Writer>;
    const auto currentPiece = std::make_unique_for_overwrite<unsigned char[]>(kPiece);
    const auto originalPiece = std::make_unique_for_overwrite<unsigned char[]>(kPiece);
    for (std::int64_t offset = 0;;) {
        if (!ReportProgress(panel, offset, size))
            return {MakeError(MakeFailure::Cancelled), offset};
        std::int64_t chunkCount = 0; // what the current file gave of this chunk
        while (chunkCount < kChunkSize) {
            const std::int64_t at = offset + chunkCount;
            const std::int64_t wanted = std::min(kPiece, kChunkSize - chunkCount);
            const std::int64_t count = current.ReadAt(currentPiece.get(), wanted, at);
            if (count < 0)
                return {FileFailure(MakeFailure::CurrentReading, current.Cause()), at};
            if (count == 0)
                break;
            // A failed read of the original counts the whole piece as changed.
            const std::int64_t originalCount =
                std::max<std::int64_t>(0, original.ReadAt(originalPiece.get(), count, at));

            const std::int64_t recordable = std::clamp<std::int64_t>(made.layout.OffsetLimit() - at, 0, count);
            if (AnyChanged(currentPiece.get() + recordable, count - recordable, originalPiece.get() + recordable,
                           std::max<std::int64_t>(0, originalCount - recordable)))
                return {made.beyondLimit, at};
            AddChunk(made.layout, currentPiece.get(), recordable, originalPiece.get(), std::min(originalCount, recordable), at,
                     writer);
            if (writer.Failed())
                return {FileFailure(MakeFailure::PatchWriting, writer.Cause()), at};
            chunkCount += count;
            if (count < wanted)
                break; // the current file ends here
        }
        if (chunkCount == 0)
            return {std::nullopt, offset};
        offset += chunkCount;
    }
}

template <typename Writer>
Writer MakeWriter(fileio::FileSystem& files, const std::string& patchPath, const ips::Layout& layout)
{
    if constexpr (std::is_same_v<Writer, IPSFileMaker>)
        return Writer(files, patchPath, layout);
    else
        return Writer(files, patchPath);
}

// MakeIPS without emptying the panel, which its one exit does. Both sources are opened before
// the writer starts, so a source that cannot be opened costs no patch file at all; every file
// opened here is closed, and an unfinished patch removed, when this returns.
template <typename Writer>
MakeResult CreatePatch(fileio::FileSystem& files, const ips::MakeLayout& made, const std::string& currentPath,
                       const std::string& originalPath, const std::string& patchPath, ProgressPanel& panel,
                       Language language, Notices& notices)
{
    if (const auto failed = StartMaking(files, currentPath, originalPath, patchPath, MakeFailure::PatchIsSource, panel,
                                        language))
        return *failed;
    auto opened = OpenBothSources(files, currentPath, originalPath);
    if (const auto* failure = std::get_if<MakeError>(&opened))
        return *failure;
    auto& [current, original] = std::get<OpenSources>(opened);
    // The footer gives a current file shorter than the original its length. The length the
    // comparison meets decides; the one measured now spares the patch path a patch that could
    // never be finished.
    const std::optional<std::int64_t> originalLength = original.Length();
    if (!originalLength)
        return FileFailure(MakeFailure::OriginalOpening, original.Cause());
    if (const auto currentLength = current.Length();
        currentLength && !ips::LengthFits(*currentLength, *originalLength, made.layout))
        return MakeFailure::LengthCannotBeStored;
    Writer writer = MakeWriter<Writer>(files, patchPath, made.layout);
    if (writer.StartFailure())
        return MakeError(*writer.StartFailure(), CauseOf(writer.Cause()));

    const Comparison comparison = Compare(made, current, original, writer, panel);
    current.Close();
    original.Close();
    if (comparison.stop)
        return *comparison.stop;
    if (!ips::LengthFits(comparison.currentLength, *originalLength, made.layout))
        return MakeFailure::LengthCannotBeStored;
    if (!writer.End(ips::FooterFor(comparison.currentLength, *originalLength, made.layout) + std::string(made.trailer))) {
        if (!writer.Renamed())
            return FileFailure(MakeFailure::PatchWriting, writer.Cause());
        notices.push_back(Notice::MayNotBeOnDisk);
    }
    return std::nullopt;
}

} // namespace

MakeResult ips::MakeInLayout(fileio::FileSystem& files, const MakeLayout& made, const std::string& currentPath,
                             const std::string& originalPath, const std::string& patchPath,
                             ProgressPanel& progressPanel, Language language, const MakeOptions& options,
                             Notices* notices)
{
    Notices told;
    Notices& kept = notices ? *notices : told;
    const MakeResult result = options.compact
        ? CreatePatch<CompactIPSFileMaker>(files, made, currentPath, originalPath, patchPath, progressPanel, language,
                                           kept)
        : CreatePatch<IPSFileMaker>(files, made, currentPath, originalPath, patchPath, progressPanel, language, kept);
    progressPanel.SetText("");
    return result;
}

MakeResult MakeIPS(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                   const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                   const MakeOptions& options, Notices* notices)
{
    return ips::MakeInLayout(files, {ips::kLayout}, currentPath, originalPath, patchPath, progressPanel, language,
                             options, notices);
}
