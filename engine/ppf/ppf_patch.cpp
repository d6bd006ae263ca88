#include "engine/ppf/ppf_patch.h"

#include "engine/io/patch_reader.h"
#include "engine/ppf/ppf_texts.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace ppf {
namespace {

// A DIZ's text is a few KiB at most; its start mark is looked for this far back when its length
// field does not lead to it.
constexpr std::int64_t kDizSearchSpan = 64 << 10;

ApplyError Damaged(const Text& detail, std::int64_t at = 0)
{
    return DetailedFailure(ApplyFailure::PatchDamaged, detail, at);
}

std::uint64_t LittleEndianAt(const unsigned char* bytes, std::int64_t size)
{
    std::uint64_t value = 0;
    for (std::int64_t i = size; i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

std::string_view View(const unsigned char* bytes, std::int64_t size)
{
    return {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)};
}

std::optional<Version> VersionOf(std::string_view magic)
{
    if (magic == kMagicOne)
        return Version::One;
    if (magic == kMagicTwo)
        return Version::Two;
    if (magic == kMagicThree)
        return Version::Three;
    return std::nullopt;
}

// The header's fields from its bytes (as many of the first kBlockPosition + kBlockSize as the
// patch has); recordsStart is where the records begin.
ApplyResult ParseHeader(const unsigned char* bytes, std::int64_t count, Patch& result, std::int64_t& recordsStart)
{
    if (count < kMagicSize)
        return Damaged(kHeaderCut);
    const std::optional<Version> version = VersionOf(View(bytes, kMagicSize));
    if (!version)
        return Damaged(kNotPpf);
    result.version = *version;
    recordsStart = *version == Version::One ? kHeaderOneSize : kHeaderThreeSize;
    if (count < recordsStart)
        return Damaged(kHeaderCut);
    if (bytes[kVersionBytePosition] != static_cast<unsigned char>(*version))
        return Damaged(kVersionByteWrong);
    result.description.assign(View(bytes + kDescriptionPosition, kDescriptionSize));
    bool hasBlock = *version == Version::Two;
    if (*version == Version::Two)
        result.fileSize = static_cast<std::uint32_t>(LittleEndianAt(bytes + kFileSizePosition, kFileSizeSize));
    if (*version == Version::Three) {
        result.imageType = bytes[kImageTypePosition];
        if (result.imageType != kImageBin && result.imageType != kImageGi)
            return DetailedFailure(ApplyFailure::PatchUnsupported, kImageTypeUnknown);
        if (bytes[kBlockCheckPosition] > 1 || bytes[kUndoPosition] > 1)
            return Damaged(kFlagWrong);
        hasBlock = bytes[kBlockCheckPosition] == 1;
        result.hasUndo = bytes[kUndoPosition] == 1;
    }
    if (!hasBlock)
        return std::nullopt;
    recordsStart = kBlockPosition + kBlockSize;
    if (count < recordsStart)
        return Damaged(kHeaderCut);
    result.blockOffset = *version == Version::Three ? BlockOffsetOf(result.imageType) : kBinBlockOffset;
    result.block.assign(bytes + kBlockPosition, bytes + recordsStart);
    return std::nullopt;
}

ApplyResult ReadHeader(fileio::File& patch, std::int64_t patchLength, Patch& result, std::int64_t& recordsStart)
{
    std::array<unsigned char, kBlockPosition + kBlockSize> bytes{};
    const std::int64_t wanted = std::min<std::int64_t>(patchLength, bytes.size());
    if (patch.ReadAt(bytes.data(), wanted, 0) != wanted)
        return FileFailure(ApplyFailure::PatchOpening, patch.Cause());
    return ParseHeader(bytes.data(), wanted, result, recordsStart);
}

// Where the start mark of a DIZ whose end mark lies at endMark is: where its length field says,
// else the last one in the stretch before endMark; nothing when there is none.
std::optional<std::int64_t> DizStart(fileio::File& patch, std::int64_t recordsStart, std::int64_t endMark,
                                     std::uint64_t textLength, bool& readFailed)
{
    const auto beginSize = static_cast<std::int64_t>(kDizBegin.size());
    std::string stretch;
    if (textLength <= static_cast<std::uint64_t>(endMark)) {
        const std::int64_t said = endMark - static_cast<std::int64_t>(textLength) - beginSize;
        if (said >= recordsStart) {
            stretch.resize(kDizBegin.size());
            readFailed = patch.ReadAt(stretch.data(), beginSize, said) != beginSize;
            if (!readFailed && stretch == kDizBegin)
                return said;
        }
    }
    const std::int64_t from = std::max(recordsStart, endMark - kDizSearchSpan);
    stretch.resize(static_cast<std::size_t>(endMark - from));
    readFailed = readFailed || patch.ReadAt(stretch.data(), endMark - from, from) != endMark - from;
    const std::size_t found = stretch.rfind(kDizBegin);
    if (readFailed || found == std::string::npos)
        return std::nullopt;
    return from + static_cast<std::int64_t>(found);
}

// Reads the DIZ at the patch's end, if it has one, and sets recordsEnd to where the records stop.
ApplyResult ReadDiz(fileio::File& patch, std::int64_t patchLength, std::int64_t recordsStart, Patch& result,
                    std::int64_t& recordsEnd)
{
    recordsEnd = patchLength;
    if (result.version == Version::One)
        return std::nullopt;
    const std::int64_t lengthSize = result.version == Version::Two ? kDizLengthSizeTwo : kDizLengthSizeThree;
    const auto endSize = static_cast<std::int64_t>(kDizEnd.size());
    const std::int64_t endMark = patchLength - lengthSize - endSize;
    if (endMark < recordsStart)
        return std::nullopt;
    std::array<unsigned char, kDizEnd.size() + kDizLengthSizeTwo> tail{};
    if (patch.ReadAt(tail.data(), endSize + lengthSize, endMark) != endSize + lengthSize)
        return FileFailure(ApplyFailure::PatchOpening, patch.Cause());
    if (View(tail.data(), endSize) != kDizEnd)
        return std::nullopt;
    bool readFailed = false;
    const std::optional<std::int64_t> start =
        DizStart(patch, recordsStart, endMark, LittleEndianAt(tail.data() + endSize, lengthSize), readFailed);
    if (readFailed)
        return FileFailure(ApplyFailure::PatchOpening, patch.Cause());
    if (!start)
        return Damaged(kDizCut);
    const std::int64_t textStart = *start + static_cast<std::int64_t>(kDizBegin.size());
    std::string text(static_cast<std::size_t>(endMark - textStart), '\0');
    if (patch.ReadAt(text.data(), endMark - textStart, textStart) != endMark - textStart)
        return FileFailure(ApplyFailure::PatchOpening, patch.Cause());
    result.diz = std::move(text);
    recordsEnd = *start;
    return std::nullopt;
}

ApplyResult ReadRecords(fileio::File& patch, std::int64_t recordsStart, std::int64_t recordsEnd, Patch& result)
{
    const std::int64_t offsetSize = OffsetSizeOf(result.version);
    const std::int64_t headSize = offsetSize + kCountSize;
    PatchReader reader(patch);
    reader.Rewind(recordsStart);
    std::array<unsigned char, kLongOffsetSize + kCountSize> head{};
    for (std::int64_t at = recordsStart; at < recordsEnd;) {
        if (recordsEnd - at < headSize)
            return Damaged(kRecordCut, at);
        if (reader.Read(head.data(), headSize) != headSize)
            return FileFailure(ApplyFailure::PatchOpening, patch.Cause());
        const Record record{LittleEndianAt(head.data(), offsetSize), at + headSize, head[offsetSize]};
        const std::int64_t bytes = record.size * (result.hasUndo ? 2 : 1);
        if (recordsEnd - record.dataPosition < bytes)
            return Damaged(kRecordCut, at);
        if (record.offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) - record.size)
            return Damaged(kRecordTooFar, at);
        if (reader.Skip(bytes) != bytes)
            return FileFailure(ApplyFailure::PatchOpening, patch.Cause());
        result.records.push_back(record);
        at = record.dataPosition + bytes;
    }
    return std::nullopt;
}

} // namespace

ApplyResult ReadPatch(fileio::File& patch, std::int64_t patchLength, Patch& result)
{
    result = Patch{};
    std::int64_t recordsStart = 0;
    if (ApplyResult failed = ReadHeader(patch, patchLength, result, recordsStart))
        return failed;
    std::int64_t recordsEnd = 0;
    if (ApplyResult failed = ReadDiz(patch, patchLength, recordsStart, result, recordsEnd))
        return failed;
    return ReadRecords(patch, recordsStart, recordsEnd, result);
}

std::string ShownDescription(const std::string& description)
{
    std::string shown = description.substr(0, description.find('\0'));
    shown.erase(shown.find_last_not_of(' ') + 1);
    return shown;
}

} // namespace ppf
