#include "engine/aps_n64/apply_aps_n64.h"

#include "engine/aps_n64/aps_n64_format.h"
#include "engine/aps_n64/aps_n64_patch.h"
#include "engine/aps_n64/aps_n64_texts.h"
#include "engine/aps_n64/cartridge.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace aps_n64 {
namespace {

// The result is built a window at a time, with the records that reach into it laid over the
// file's bytes, so memory stays the same whatever the size and records may come in any order.
constexpr std::uint64_t kWindowSize = 1 << 20;

ApplyError WrongBecause(const Text& detail)
{
    return DetailedFailure(ApplyFailure::WrongFileBecause, detail);
}

ApplyResult CheckCartridge(const ChecksummedRun& run, const Header& header)
{
    Cartridge found;
    switch (ReadCartridge(run.source, run.sourceLength, header.imageFormat, found)) {
    case CartridgeRead::TooShort: return WrongBecause(kNoCartridgeHeaderText);
    case CartridgeRead::Failed: return FileFailure(ApplyFailure::TargetOpening, run.source.Cause());
    case CartridgeRead::Read: break;
    }
    if (found.id != header.cartridge.id)
        return WrongBecause(kCartridgeIdWrongText);
    if (found.country != header.cartridge.country)
        return WrongBecause(kCountryWrongText);
    if (found.crc != header.cartridge.crc)
        return WrongBecause(kCartridgeCrcWrongText);
    return std::nullopt;
}

// The file's bytes [start, start + count), zeros past its end; false when a read fell short.
bool FillFromFile(const ChecksummedRun& run, std::uint64_t start, std::uint64_t count, unsigned char* window)
{
    const auto length = static_cast<std::uint64_t>(run.sourceLength);
    const std::uint64_t held = start < length ? std::min(count, length - start) : 0;
    const auto wanted = static_cast<std::int64_t>(held);
    if (held > 0 && run.source.ReadAt(window, wanted, static_cast<std::int64_t>(start)) != wanted)
        return false;
    std::fill(window + held, window + count, 0);
    return true;
}

// Lays what of record falls in [start, start + count) over the window holding those bytes.
void Overlay(const Record& record, const unsigned char* data, std::uint64_t start, std::uint64_t count,
             unsigned char* window)
{
    const std::uint64_t from = std::max<std::uint64_t>(record.offset, start);
    const std::uint64_t to = std::min<std::uint64_t>(std::uint64_t{record.offset} + record.length, start + count);
    for (std::uint64_t at = from; at < to; ++at)
        window[at - start] = record.run ? record.value : data[at - record.offset];
}

void PutAll(const unsigned char* bytes, std::uint64_t count, ResultOutput& output)
{
    for (std::uint64_t done = 0; done < count;) {
        std::int64_t room = 0;
        unsigned char* place = output.Room(static_cast<std::int64_t>(count - done), room);
        std::memcpy(place, bytes + done, static_cast<std::size_t>(room));
        output.Advance(room);
        done += static_cast<std::uint64_t>(room);
    }
}

ApplyResult Build(const ChecksummedRun& run, PatchReader& reader, const Structure& structure, ResultOutput& output)
{
    const std::uint64_t size = structure.header.targetSize;
    std::vector<unsigned char> window(static_cast<std::size_t>(std::min(kWindowSize, size)));
    RecordReader records(reader, structure.header.recordsPosition, run.patchLength);
    std::int64_t resume = structure.header.recordsPosition;
    unsigned char data[kMaxRecordLength];
    for (std::uint64_t start = 0; start < size; start += window.size()) {
        const std::uint64_t count = std::min<std::uint64_t>(window.size(), size - start);
        if (!FillFromFile(run, start, count, window.data()))
            return FileFailure(ApplyFailure::TargetWriting, run.source.Cause());
        // With records in rising order, those before the first that may reach past this window
        // are done with, and a record that starts past it ends the window's records.
        std::optional<std::int64_t> next;
        records.Rewind(resume);
        while (!records.Done()) {
            const std::int64_t at = records.Position();
            Record record;
            if (ApplyResult failed = records.Next(record, data))
                return failed;
            if (structure.rising && !next && std::uint64_t{record.offset} + kMaxRecordLength >= start + count)
                next = at;
            if (structure.rising && record.offset >= start + count)
                break;
            Overlay(record, data, start, count, window.data());
        }
        if (structure.rising)
            resume = next.value_or(records.Position());
        PutAll(window.data(), count, output);
    }
    return std::nullopt;
}

} // namespace

ApplyResult Apply(const ChecksummedRun& run, bool checkOnly, RunVerdict& /*verdict*/)
{
    PatchReader reader(run.patch);
    Structure structure;
    if (ApplyResult failed = ReadStructure(reader, run.patchLength, structure))
        return failed;
    if (structure.header.patchType == kN64Type && !run.ignoreChecksums)
        if (ApplyResult failed = CheckCartridge(run, structure.header))
            return failed;
    if (checkOnly)
        return std::nullopt;
    return BuildAndReplace(run, structure.header.targetSize,
                           [&](ResultOutput& output) { return Build(run, reader, structure, output); });
}

} // namespace aps_n64
