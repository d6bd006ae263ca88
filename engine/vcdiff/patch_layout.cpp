#include "engine/vcdiff/patch_layout.h"

#include "engine/vcdiff/byte_cursor.h"
#include "engine/vcdiff/vcdiff_format.h"
#include "engine/vcdiff/vcdiff_texts.h"

#include <algorithm>
#include <vector>

namespace vcdiff {
namespace {

// Enough for the largest window header: an indicator, eight numbers, a byte and an Adler-32.
constexpr std::int64_t kMaxWindowHeaderSize = 2 + 8 * kMaxNumberSize + 4;
// What is shown of an application header; the rest is passed over.
constexpr std::uint64_t kShownApplicationSize = 4096;

ApplyResult Damaged(ByteCursor::Status status)
{
    return ApplyError{status == ByteCursor::Status::Ended ? ApplyFailure::PatchTruncated : ApplyFailure::PatchNumberBad};
}

// Up to count bytes of the patch from position; fewer where it ends.
ApplyResult ReadBytes(fileio::File& patch, std::int64_t patchLength, std::int64_t position, std::int64_t count,
                      std::vector<unsigned char>& bytes)
{
    bytes.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(patchLength - position, 0, count)));
    if (patch.ReadAt(bytes.data(), static_cast<std::int64_t>(bytes.size()), position) != static_cast<std::int64_t>(bytes.size()))
        return FileFailure(ApplyFailure::PatchOpening, patch.Cause());
    return std::nullopt;
}

bool KnownCompressor(unsigned char id)
{
    return id == kCompressorDjw || id == kCompressorLzma || id == kCompressorFgk;
}

} // namespace

bool WindowHeader::FromSource() const
{
    return (indicator & kWindowSource) != 0;
}

bool WindowHeader::FromTarget() const
{
    return (indicator & kWindowTarget) != 0;
}

ApplyResult ReadFileHeader(fileio::File& patch, std::int64_t patchLength, FileHeader& header)
{
    std::vector<unsigned char> bytes;
    if (ApplyResult failed = ReadBytes(patch, patchLength, 0, kFixedHeaderSize + 1 + 2 * kMaxNumberSize, bytes))
        return failed;
    if (bytes.size() < kFixedHeaderSize)
        return ApplyError{ApplyFailure::PatchTruncated};
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return ApplyError{ApplyFailure::HeaderWrong};
    if (bytes[3] != kVersion)
        return DetailedFailure(ApplyFailure::PatchUnsupported, kVersionUnknown, bytes[3]);
    const unsigned char indicator = bytes[4];
    if (indicator & ~(kHeaderSecondary | kHeaderCodeTable | kHeaderApplication))
        return DetailedFailure(ApplyFailure::PatchDamaged, kHeaderFlagsBad, 0);
    ByteCursor cursor(std::span<const unsigned char>(bytes).subspan(kFixedHeaderSize));
    header.compressor.reset();
    if (indicator & kHeaderSecondary) {
        unsigned char id = 0;
        if (!cursor.Byte(id))
            return ApplyError{ApplyFailure::PatchTruncated};
        if (!KnownCompressor(id))
            return DetailedFailure(ApplyFailure::PatchUnsupported, kCompressorUnknown, id);
        header.compressor = id;
    }
    if (indicator & kHeaderCodeTable)
        return DetailedFailure(ApplyFailure::PatchUnsupported, kCodeTableOwn, 0);
    std::uint64_t applicationSize = 0;
    if (indicator & kHeaderApplication) {
        if (const ByteCursor::Status read = cursor.Number(applicationSize); read != ByteCursor::Status::Ok)
            return Damaged(read);
    }
    const std::int64_t applicationAt = kFixedHeaderSize + static_cast<std::int64_t>(cursor.Position());
    if (applicationSize > static_cast<std::uint64_t>(patchLength - applicationAt))
        return ApplyError{ApplyFailure::PatchTruncated};
    const auto shown = static_cast<std::int64_t>(std::min(applicationSize, kShownApplicationSize));
    if (ApplyResult failed = ReadBytes(patch, patchLength, applicationAt, shown, bytes))
        return failed;
    header.application.assign(bytes.begin(), bytes.end());
    header.firstWindow = applicationAt + static_cast<std::int64_t>(applicationSize);
    return std::nullopt;
}

ApplyResult ReadWindowHeader(fileio::File& patch, std::int64_t patchLength, std::int64_t position,
                             const FileHeader& header, WindowHeader& window)
{
    std::vector<unsigned char> bytes;
    if (ApplyResult failed = ReadBytes(patch, patchLength, position, kMaxWindowHeaderSize, bytes))
        return failed;
    ByteCursor cursor(bytes);
    window = WindowHeader{};
    window.position = position;
    if (!cursor.Byte(window.indicator))
        return ApplyError{ApplyFailure::PatchTruncated};
    const unsigned char segment = window.indicator & (kWindowSource | kWindowTarget);
    if ((window.indicator & ~(kWindowSource | kWindowTarget | kWindowAdler32)) || segment == (kWindowSource | kWindowTarget))
        return DetailedFailure(ApplyFailure::PatchDamaged, kWindowFlagsBad, position);
    std::uint64_t deltaLength = 0;
    std::uint64_t* const numbers[] = {&window.segmentSize, &window.segmentPosition, &deltaLength};
    for (std::uint64_t* number : std::span(numbers).subspan(segment ? 0 : 2)) {
        if (const ByteCursor::Status read = cursor.Number(*number); read != ByteCursor::Status::Ok)
            return Damaged(read);
    }
    if (window.segmentPosition + window.segmentSize < window.segmentPosition)
        return ApplyError{ApplyFailure::PatchNumberBad};
    const std::size_t deltaStart = cursor.Position();
    if (const ByteCursor::Status read = cursor.Number(window.targetLength); read != ByteCursor::Status::Ok)
        return Damaged(read);
    if (!cursor.Byte(window.compressed))
        return ApplyError{ApplyFailure::PatchTruncated};
    if (window.compressed & ~(kDataCompressed | kInstructionsCompressed | kAddressesCompressed))
        return DetailedFailure(ApplyFailure::PatchDamaged, kWindowFlagsBad, position);
    if (window.compressed && !header.compressor)
        return DetailedFailure(ApplyFailure::PatchDamaged, kNoCompressor, position);
    for (std::uint64_t* length : {&window.dataLength, &window.instructionsLength, &window.addressesLength}) {
        if (const ByteCursor::Status read = cursor.Number(*length); read != ByteCursor::Status::Ok)
            return Damaged(read);
    }
    if (window.indicator & kWindowAdler32) {
        std::span<const unsigned char> adler;
        if (!cursor.Take(4, adler))
            return ApplyError{ApplyFailure::PatchTruncated};
        window.adler32 = std::uint32_t{adler[0]} << 24 | std::uint32_t{adler[1]} << 16 | std::uint32_t{adler[2]} << 8 | adler[3];
    }
    if (window.targetLength > kMaxWindowSize)
        return DetailedFailure(ApplyFailure::PatchUnsupported, kWindowTooLarge, static_cast<std::int64_t>(window.targetLength));
    window.sectionsPosition = position + static_cast<std::int64_t>(cursor.Position());
    const std::uint64_t left = static_cast<std::uint64_t>(patchLength - window.sectionsPosition);
    const std::uint64_t sections = window.dataLength + window.instructionsLength + window.addressesLength;
    if (window.dataLength > left || window.instructionsLength > left || window.addressesLength > left || sections > left)
        return ApplyError{ApplyFailure::PatchTruncated};
    if (deltaLength != cursor.Position() - deltaStart + sections)
        return DetailedFailure(ApplyFailure::PatchDamaged, kWindowLengthsBad, position);
    window.end = window.sectionsPosition + static_cast<std::int64_t>(sections);
    return std::nullopt;
}

} // namespace vcdiff
