#include "make_ips.h"

#include "compact_ips_file_maker.h"
#include "file_routines.h"
#include "ips_file_maker.h"
#include "ips_format.h"
#include "language.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Decimal, not 524,288: both files are read in step, chunk k covering offsets from 500,000 * k.
constexpr std::int64_t kChunkSize = 500'000;

constexpr MessagePair kPreparing{"Preparing...", "เตรียม..."};

constexpr MessagePair kNeitherExists{"New file and old file don't exist", "ทั้งสองแฟ้มไม่มีอยู่จริง"};
constexpr MessagePair kCurrentMissing{"New file doesn't exists", "ไม่เจอแฟ้มอันที่แก้แล้ว"};
constexpr MessagePair kOriginalMissing{"Old file doesn't exists", "ไม่พบแฟ้มต้นฉบับ"};
constexpr MessagePair kPatchIsSource{"IPS file must not be the new file or the old file",
                                     "ตัว IPS ต้องไม่ใช่แฟ้มอันที่แก้แล้วหรือแฟ้มต้นฉบับ"};
constexpr MessagePair kCurrentOpenError{"New file open error", "เปิดแฟ้มที่แก้แล้วไม่ได้"};
constexpr MessagePair kOriginalOpenError{"Old file open error", "เปิดแฟ้มต้นฉบับไม่ได้"};
constexpr MessagePair kCurrentReadError{"New file read error", "อ่านแฟ้มที่แก้แล้วไม่ได้"};
constexpr MessagePair kBeyondOffsetLimit{"Changed bytes beyond 16 MiB cannot be stored in an IPS patch",
                                         "ไม่สามารถเก็บส่วนที่แก้ไขเกิน 16 MiB ลงในตัว IPS ได้"};
constexpr MessagePair kPatchWriteError{"IPS file writing error", "ไม่สามารถเขียนตัว IPS"};
constexpr MessagePair kShorterBeyondLengthLimit{
    "The new file is shorter than the old file; its length cannot be stored in an IPS patch",
    "แฟ้มที่แก้แล้วสั้นกว่าแฟ้มต้นฉบับ และเก็บความยาวในตัว IPS ไม่ได้"};

std::optional<MessagePair> MissingSource(const std::string& currentPath, const std::string& originalPath)
{
    const bool currentExists = fileio::FileExists(currentPath);
    const bool originalExists = fileio::FileExists(originalPath);
    if (!currentExists && !originalExists)
        return kNeitherExists;
    if (!currentExists)
        return kCurrentMissing;
    if (!originalExists)
        return kOriginalMissing;
    return std::nullopt;
}

// The finished patch replaces whatever stands at the patch path, so a patch path that reaches a
// source file by any spelling or link would destroy it.
bool NamesASource(const std::string& patchPath, const std::string& currentPath, const std::string& originalPath)
{
    const auto patch = fileio::IdOf(patchPath);
    return patch && (patch == fileio::IdOf(currentPath) || patch == fileio::IdOf(originalPath));
}

std::uint64_t LoadWord(const unsigned char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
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
// ips::kEofOffset whatever it holds; base is the chunk's offset. The common part goes a word at
// a time, so equal stretches cost one comparison per 8 bytes, and the changed bytes of a word
// still reach the writer one by one, in rising order.
void AddChunk(const unsigned char* current, std::int64_t count, const unsigned char* original,
              std::int64_t originalCount, std::int64_t base, IPSFileMaker& writer)
{
    if (const std::int64_t beforeEof = ips::kEofOffset - 1 - base; beforeEof >= 0 && beforeEof < count)
        writer.SetByteBeforeEofOffset(current[beforeEof]);
    const std::int64_t common = std::min(count, originalCount);
    std::int64_t i = 0;
    for (; i + 8 <= common; i += 8) {
        for (std::uint64_t difference = LoadWord(current + i) ^ LoadWord(original + i); difference != 0;) {
            const std::int64_t at = i + TakeFirstByte(difference);
            writer.AddByte(current[at], base + at);
        }
    }
    for (; i < common; ++i) {
        if (current[i] != original[i])
            writer.AddByte(current[i], base + i);
    }
    for (; i < count; ++i)
        writer.AddByte(current[i], base + i);
}

void AddChunk(const unsigned char* current, std::int64_t count, const unsigned char* original,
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

// Why a comparison ended before the end of the current file, or why its patch cannot stand.
enum class Stop { None, CurrentReadFailed, BeyondOffsetLimit, LengthCannotBeStored, PatchWriteFailed };

struct Comparison {
    Stop stop;
    std::int64_t currentLength; // how far the current file was read
};

template <typename Writer>
Comparison Compare(fileio::File& current, fileio::File& original, Writer& writer, ProgressPanel& panel)
{
    // Both files are read at the chunk's own offset, never from where the file stands: a
    // failed read or seek leaves that unknown, and the files must stay in step.
    const std::int64_t size = current.SeekEnd();
    const auto currentChunk = std::make_unique_for_overwrite<unsigned char[]>(kChunkSize);
    const auto originalChunk = std::make_unique_for_overwrite<unsigned char[]>(kChunkSize);
    for (std::int64_t offset = 0;;) {
        panel.SetProgress(offset, size);
        panel.ProcessMessages();
        const std::int64_t count = current.ReadAt(currentChunk.get(), kChunkSize, offset);
        if (count < 0)
            return {Stop::CurrentReadFailed, offset};
        if (count == 0)
            return {Stop::None, offset};
        // A failed read of the original counts the whole chunk as changed.
        const std::int64_t originalCount =
            std::max<std::int64_t>(0, original.ReadAt(originalChunk.get(), kChunkSize, offset));

        const std::int64_t recordable = std::clamp<std::int64_t>(ips::kOffsetLimit - offset, 0, count);
        if (AnyChanged(currentChunk.get() + recordable, count - recordable, originalChunk.get() + recordable,
                       std::max<std::int64_t>(0, originalCount - recordable)))
            return {Stop::BeyondOffsetLimit, offset};
        AddChunk(currentChunk.get(), recordable, originalChunk.get(), std::min(originalCount, recordable), offset,
                 writer);
        if (writer.Failed())
            return {Stop::PatchWriteFailed, offset};
        offset += count;
    }
}

MessagePair StopMessage(Stop stop)
{
    switch (stop) {
    case Stop::CurrentReadFailed: return kCurrentReadError;
    case Stop::BeyondOffsetLimit: return kBeyondOffsetLimit;
    case Stop::LengthCannotBeStored: return kShorterBeyondLengthLimit;
    case Stop::None:
    case Stop::PatchWriteFailed: break;
    }
    return kPatchWriteError;
}

// MakeIPS without emptying the panel, which its one exit does. Both sources are opened before
// the writer starts, so a source that cannot be opened costs no patch file at all; every file
// opened here is closed, and an unfinished patch removed, when this returns.
template <typename Writer>
std::string CreatePatch(const std::string& currentPath, const std::string& originalPath,
                        const std::string& patchPath, ProgressPanel& panel, const std::string& languageName)
{
    if (const auto missing = MissingSource(currentPath, originalPath))
        return missing->In(languageName);
    if (NamesASource(patchPath, currentPath, originalPath))
        return kPatchIsSource.In(languageName);

    panel.SetText(kPreparing.In(languageName));
    panel.ProcessMessages();
    fileio::File current = fileio::File::Open(currentPath, fileio::Access::Read);
    if (!current.IsOpen())
        return kCurrentOpenError.In(languageName);
    fileio::File original = fileio::File::Open(originalPath, fileio::Access::Read);
    if (!original.IsOpen())
        return kOriginalOpenError.In(languageName);
    // The footer gives a current file shorter than the original its length. The length the
    // comparison meets decides; the one measured now spares the patch path a patch that could
    // never be finished.
    const std::optional<std::int64_t> originalLength = original.Length();
    if (!originalLength)
        return kOriginalOpenError.In(languageName);
    if (const auto currentLength = current.Length(); currentLength && !ips::LengthFits(*currentLength, *originalLength))
        return kShorterBeyondLengthLimit.In(languageName);
    Writer writer(patchPath, languageName);
    if (!writer.ErrorMessage().empty())
        return writer.ErrorMessage();

    const Comparison comparison = Compare(current, original, writer, panel);
    current.Close();
    original.Close();
    Stop stop = comparison.stop;
    if (stop == Stop::None && !ips::LengthFits(comparison.currentLength, *originalLength))
        stop = Stop::LengthCannotBeStored;
    if (stop == Stop::None && !writer.End(ips::FooterFor(comparison.currentLength, *originalLength)))
        stop = Stop::PatchWriteFailed;
    return stop == Stop::None ? std::string() : StopMessage(stop).In(languageName);
}

} // namespace

std::string MakeIPS(const std::string& currentPath, const std::string& originalPath,
                    const std::string& patchPath, ProgressPanel& progressPanel,
                    const std::string& languageName, const MakeOptions& options)
{
    std::string result = options.compact
        ? CreatePatch<CompactIPSFileMaker>(currentPath, originalPath, patchPath, progressPanel, languageName)
        : CreatePatch<IPSFileMaker>(currentPath, originalPath, patchPath, progressPanel, languageName);
    progressPanel.SetText("");
    return result;
}
