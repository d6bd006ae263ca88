#include "engine/rup/rup_patch.h"

#include "engine/io/patch_reader.h"
#include "engine/rup/rup_texts.h"
#include "engine/run/short_read.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace rup {
namespace {

ApplyError Damaged(const Text& detail, std::int64_t offset)
{
    return DetailedFailure(ApplyFailure::PatchDamaged, detail, offset);
}

// The patch read front to back, knowing where it stands and where it ends.
class Cursor {
public:
    Cursor(fileio::File& file, std::int64_t length) : reader_(file), length_(length) {}

    std::int64_t Position() const { return position_; }
    std::int64_t Left() const { return length_ - position_; }

    ApplyResult Bytes(unsigned char* destination, std::int64_t count)
    {
        if (count > Left())
            return ApplyError{ApplyFailure::PatchTruncated};
        if (reader_.Read(destination, count) != count)
            return ShortRead();
        position_ += count;
        return std::nullopt;
    }

    ApplyResult Skip(std::int64_t count)
    {
        if (count > Left())
            return ApplyError{ApplyFailure::PatchTruncated};
        if (reader_.Skip(count) != count)
            return ShortRead();
        position_ += count;
        return std::nullopt;
    }

    // A number that must fit a file's size, so at most the largest file offset.
    ApplyResult Number(std::uint64_t& value)
    {
        unsigned char count = 0;
        if (ApplyResult failed = Bytes(&count, 1))
            return failed;
        if (count > kMaxNumberBytes)
            return ApplyError{ApplyFailure::PatchNumberBad};
        unsigned char bytes[kMaxNumberBytes] = {};
        if (ApplyResult failed = Bytes(bytes, count))
            return failed;
        value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = value << 8 | bytes[i];
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return ApplyError{ApplyFailure::PatchNumberBad};
        return std::nullopt;
    }

private:
    ApplyError ShortRead() const { return ShortReadFailure(reader_, ApplyError{ApplyFailure::PatchTruncated}); }

    PatchReader reader_;
    std::int64_t length_;
    std::int64_t position_ = 0;
};

ApplyResult ReadHeader(Cursor& cursor, Patch& patch)
{
    unsigned char header[kHeaderSize];
    if (ApplyResult failed = cursor.Bytes(header, kHeaderSize))
        return failed;
    if (std::memcmp(header, kMagic, kMagicSize) != 0)
        return Damaged(kNotNinja2, 0);
    patch.encoding = header[kEncodingOffset];
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const auto* field = reinterpret_cast<const char*>(header + kFieldPlaces[i].offset);
        const auto size = static_cast<std::size_t>(kFieldPlaces[i].size);
        patch.fields[i].assign(field, std::find(field, field + size, '\0'));
    }
    return std::nullopt;
}

ApplyResult ReadEntry(Cursor& cursor, Entry& entry)
{
    entry.position = cursor.Position() - 1;
    std::uint64_t nameLength = 0;
    if (ApplyResult failed = cursor.Number(nameLength))
        return failed;
    if (nameLength > static_cast<std::uint64_t>(cursor.Left()))
        return ApplyError{ApplyFailure::PatchTruncated};
    entry.name.resize(static_cast<std::size_t>(nameLength));
    if (ApplyResult failed = cursor.Bytes(reinterpret_cast<unsigned char*>(entry.name.data()), static_cast<std::int64_t>(nameLength)))
        return failed;
    if (ApplyResult failed = cursor.Bytes(&entry.romType, 1))
        return failed;
    if (ApplyResult failed = cursor.Number(entry.sourceSize))
        return failed;
    if (ApplyResult failed = cursor.Number(entry.targetSize))
        return failed;
    if (ApplyResult failed = cursor.Bytes(entry.sourceMd5.data(), kMd5Size))
        return failed;
    if (ApplyResult failed = cursor.Bytes(entry.targetMd5.data(), kMd5Size))
        return failed;
    if (entry.sourceSize == entry.targetSize)
        return std::nullopt;
    const std::int64_t modePosition = cursor.Position();
    unsigned char mode = 0;
    if (ApplyResult failed = cursor.Bytes(&mode, 1))
        return failed;
    std::uint64_t overflowSize = 0;
    if (ApplyResult failed = cursor.Number(overflowSize))
        return failed;
    const unsigned char expectedMode = entry.targetSize > entry.sourceSize ? kOverflowAppend : kOverflowMinify;
    if (mode != expectedMode || overflowSize != entry.OverflowSize())
        return Damaged(kOverflowMismatch, modePosition);
    entry.overflowPosition = cursor.Position();
    return cursor.Skip(static_cast<std::int64_t>(overflowSize));
}

ApplyResult ReadRecord(Cursor& cursor, Entry& entry)
{
    XorRecord record;
    if (ApplyResult failed = cursor.Number(record.offset))
        return failed;
    if (ApplyResult failed = cursor.Number(record.length))
        return failed;
    if (record.offset > entry.Longer() || record.length > entry.Longer() - record.offset)
        return ApplyError{ApplyFailure::ActionOutOfRange};
    record.position = cursor.Position();
    if (ApplyResult failed = cursor.Skip(static_cast<std::int64_t>(record.length)))
        return failed;
    entry.records.push_back(record);
    return std::nullopt;
}

// The commands up to the end; the records of each file in rising offsets, as XOR does not care
// which comes first.
ApplyResult ReadCommands(Cursor& cursor, Patch& patch)
{
    for (;;) {
        const std::int64_t at = cursor.Position();
        unsigned char command = 0;
        if (ApplyResult failed = cursor.Bytes(&command, 1))
            return failed;
        if (command == kCommandEnd)
            break;
        if (command == kCommandFile) {
            if (ApplyResult failed = ReadEntry(cursor, patch.entries.emplace_back()))
                return failed;
        } else if (command == kCommandXor) {
            if (patch.entries.empty())
                return Damaged(kRecordWithoutFile, at);
            if (ApplyResult failed = ReadRecord(cursor, patch.entries.back()))
                return failed;
        } else {
            return Damaged(kUnknownCommand, at);
        }
    }
    for (Entry& entry : patch.entries)
        std::stable_sort(entry.records.begin(), entry.records.end(),
                         [](const XorRecord& a, const XorRecord& b) { return a.offset < b.offset; });
    return std::nullopt;
}

} // namespace

ApplyResult ReadPatch(fileio::File& file, std::int64_t patchLength, Patch& patch)
{
    patch = Patch{};
    Cursor cursor(file, patchLength);
    if (ApplyResult failed = ReadHeader(cursor, patch))
        return failed;
    if (ApplyResult failed = ReadCommands(cursor, patch))
        return failed;
    if (patch.entries.empty())
        return Damaged(kNoFile, kHeaderSize);
    if (cursor.Left() > 0)
        return Damaged(kBytesAfterEnd, cursor.Position());
    return std::nullopt;
}

} // namespace rup
