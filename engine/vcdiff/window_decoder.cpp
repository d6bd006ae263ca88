#include "engine/vcdiff/window_decoder.h"

#include "engine/vcdiff/address_cache.h"
#include "engine/vcdiff/byte_cursor.h"
#include "engine/vcdiff/code_table.h"
#include "engine/vcdiff/sections.h"
#include "engine/vcdiff/vcdiff_format.h"
#include "engine/vcdiff/vcdiff_texts.h"

#include <algorithm>
#include <cstring>

namespace vcdiff {
namespace {

ApplyError WindowFailure(ApplyFailure failure, const Text& detail, const WindowHeader& window)
{
    return DetailedFailure(failure, detail, window.position);
}

// The most an instruction or address section can decode to for a window of targetLength
// bytes that makes each of its bytes once: an instruction and a number, an address, per byte.
std::uint64_t SectionLimit(std::uint64_t targetLength)
{
    return (targetLength + 1) * (1 + 2 * kMaxNumberSize);
}

// One window's instructions, run front to back.
class InstructionRun {
public:
    InstructionRun(const WindowHeader& window, const Sections& sections, SegmentReader& segment,
                   std::vector<unsigned char>& target)
        : window_(window), data_(sections.data), instructions_(sections.instructions),
          addresses_(sections.addresses), segment_(segment), target_(target)
    {
    }

    ApplyResult Run()
    {
        const CodeTable& table = DefaultCodeTable();
        unsigned char code = 0;
        while (instructions_.Byte(code)) {
            for (const Instruction& instruction : {table[code].first, table[code].second}) {
                if (instruction.op == Op::NoOp)
                    continue;
                if (ApplyResult failed = Execute(instruction))
                    return failed;
            }
        }
        if (made_ != target_.size() || data_.Left() != 0 || addresses_.Left() != 0)
            return Bad();
        return std::nullopt;
    }

private:
    ApplyError Bad() const { return WindowFailure(ApplyFailure::PatchDamaged, kInstructionsBad, window_); }

    ApplyResult Execute(const Instruction& instruction)
    {
        std::uint64_t size = instruction.size;
        if (size == 0 && instructions_.Number(size) != ByteCursor::Status::Ok)
            return Bad();
        if (size > target_.size() - made_)
            return Bad();
        unsigned char* place = target_.data() + made_;
        std::span<const unsigned char> bytes;
        switch (instruction.op) {
        case Op::Add:
            if (!data_.Take(size, bytes))
                return Bad();
            std::memcpy(place, bytes.data(), bytes.size());
            break;
        case Op::Run:
            if (!data_.Take(1, bytes))
                return Bad();
            std::memset(place, bytes[0], static_cast<std::size_t>(size));
            break;
        default:
            if (ApplyResult failed = Copy(instruction.mode, size))
                return failed;
        }
        made_ += static_cast<std::size_t>(size);
        return std::nullopt;
    }

    // A copy from the segment and then the target, as one address space: the part in the
    // segment is read, the part in the target repeats bytes made, those of the copy itself too.
    ApplyResult Copy(unsigned char mode, std::uint64_t size)
    {
        const std::uint64_t segmentSize = window_.segmentSize;
        std::uint64_t address = 0;
        if (cache_.Decode(segmentSize + made_, mode, addresses_, address) != AddressCache::Status::Ok)
            return Bad();
        unsigned char* place = target_.data() + made_;
        if (address < segmentSize) {
            const std::uint64_t fromSegment = std::min(size, segmentSize - address);
            if (ApplyResult failed = segment_.Read(address, {place, static_cast<std::size_t>(fromSegment)}))
                return failed;
            place += fromSegment;
            size -= fromSegment;
            address = segmentSize;
        }
        const unsigned char* from = target_.data() + (address - segmentSize);
        if (from + size <= place)
            std::memcpy(place, from, static_cast<std::size_t>(size));
        else
            for (std::uint64_t i = 0; i < size; ++i)
                place[i] = from[i];
        return std::nullopt;
    }

    const WindowHeader& window_;
    ByteCursor data_;
    ByteCursor instructions_;
    ByteCursor addresses_;
    SegmentReader& segment_;
    std::vector<unsigned char>& target_;
    std::size_t made_ = 0;
    AddressCache cache_;
};

} // namespace

ApplyResult ReadSections(fileio::File& patch, SectionDecoders& decoders, const WindowHeader& window,
                         std::vector<unsigned char>& raw, Sections& sections)
{
    raw.resize(static_cast<std::size_t>(window.end - window.sectionsPosition));
    if (patch.ReadAt(raw.data(), static_cast<std::int64_t>(raw.size()), window.sectionsPosition) != static_cast<std::int64_t>(raw.size()))
        return FileFailure(ApplyFailure::PatchOpening, patch.Cause());
    const std::span<const unsigned char> all(raw);
    const auto dataLength = static_cast<std::size_t>(window.dataLength);
    const auto instructionsLength = static_cast<std::size_t>(window.instructionsLength);
    const struct {
        std::span<const unsigned char> raw;
        unsigned char flag;
        std::uint64_t limit;
        SectionDecoder& decoder;
        std::vector<unsigned char>& decoded;
    } parts[] = {
        {all.first(dataLength), kDataCompressed, window.targetLength, decoders.data, sections.data},
        {all.subspan(dataLength, instructionsLength), kInstructionsCompressed, SectionLimit(window.targetLength), decoders.instructions, sections.instructions},
        {all.subspan(dataLength + instructionsLength), kAddressesCompressed, SectionLimit(window.targetLength), decoders.addresses, sections.addresses},
    };
    for (const auto& part : parts) {
        switch (part.decoder.Decode(part.raw, (window.compressed & part.flag) != 0, part.limit, part.decoded)) {
        case SectionStatus::Ok: break;
        case SectionStatus::Unreadable: return WindowFailure(ApplyFailure::PatchDamaged, kSectionUnreadable, window);
        case SectionStatus::TooLarge: return WindowFailure(ApplyFailure::PatchDamaged, kWindowLengthsBad, window);
        }
    }
    return std::nullopt;
}

ApplyResult DecodeWindow(const WindowHeader& window, const Sections& sections, SegmentReader& segment,
                         std::vector<unsigned char>& target)
{
    target.resize(static_cast<std::size_t>(window.targetLength));
    return InstructionRun(window, sections, segment, target).Run();
}

} // namespace vcdiff
