// A second, deliberately plain reading of a BPS patch, to hold the engine's answers against.
// Everything happens in memory on std::string. The patch is read in the order the checks are
// made: first its whole structure (header, numbers, every action against the sizes the patch
// gives), then its own CRC-32, then the file it is applied to (size and CRC-32), and last the
// result's CRC-32. The first check that fails is the outcome. It shares no code with the engine.
#pragma once

#include "tests/support/reference_crc32.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace referencebps {

// Wide enough that no sum of two 64-bit numbers wraps.
__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 UnsignedWide;

enum class Refusal {
    None,           // the patch applies
    Truncated,      // the patch ends before its header, a number, the literal bytes or the actions do
    BadNumber,      // a number that does not fit in 64 bits
    OutOfRange,     // an action reaches outside the source, the target or the output written so far
    PatchChecksum,  // the patch's own CRC-32 does not match its bytes
    WrongFile,      // the file is not the one the patch is for, by size or CRC-32
    ResultChecksum, // the result's CRC-32 is not the one the patch gives for its target
};

struct Header {
    std::uint64_t sourceSize = 0;
    std::uint64_t targetSize = 0;
    std::string metadata;
    std::uint32_t sourceCrc = 0;
    std::uint32_t targetCrc = 0;
    std::uint32_t patchCrc = 0;
    std::uint64_t actions[4] = {}; // how many of each kind: SourceRead, TargetRead, SourceCopy, TargetCopy
};

struct Outcome {
    Refusal refusal = Refusal::None;
    std::string patched; // the result, when the patch applies
    Header header;       // as far as it was read
};

namespace detail {

class Reader {
public:
    Reader(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    // Sets refusal when the number cannot be read.
    std::uint64_t Number(Refusal& refusal)
    {
        // Read to its last byte first: a number cut short by the end is truncated, however large.
        UnsignedWide value = 0;
        UnsignedWide shift = 1;
        bool tooLarge = false;
        for (int i = 0;; ++i) {
            if (at_ >= bytes_.size()) {
                refusal = Refusal::Truncated;
                return 0;
            }
            const unsigned char byte = static_cast<unsigned char>(bytes_[at_++]);
            value += (byte & 0x7F) * shift;
            tooLarge = tooLarge || value > UINT64_MAX;
            if (byte & 0x80 || i == 9) {
                if (tooLarge || !(byte & 0x80)) {
                    refusal = Refusal::BadNumber;
                    return 0;
                }
                return static_cast<std::uint64_t>(value);
            }
            shift <<= 7;
            value += shift;
        }
    }
    bool Bytes(std::uint64_t n, std::string_view& out)
    {
        if (n > bytes_.size() - at_)
            return false;
        out = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }
    bool AtEnd() const { return at_ >= bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_;
};

// A signed relative offset: low bit the sign, the rest the distance.
inline Wide Relative(std::uint64_t number)
{
    const Wide distance = number >> 1;
    return (number & 1) ? -distance : distance;
}

} // namespace detail

// ignoreChecksums: the file's and the result's CRC-32 are not checked, and the file may be longer
// than the patch says (never shorter); the patch's own CRC-32 still is.
inline Outcome Apply(std::string_view source, std::string_view patch, bool ignoreChecksums = false)
{
    Outcome outcome;
    Header& header = outcome.header;
    const auto refuse = [&](Refusal refusal) {
        outcome.refusal = refusal;
        outcome.patched.clear();
        return outcome;
    };
    if (patch.size() < 4 || patch.substr(0, 4) != "BPS1")
        return refuse(Refusal::Truncated);
    if (patch.size() < 16)
        return refuse(Refusal::Truncated);
    const std::size_t footer = patch.size() - 12;
    detail::Reader reader(patch.substr(0, footer), 4);
    Refusal refusal = Refusal::None;
    header.sourceSize = reader.Number(refusal);
    if (refusal == Refusal::None)
        header.targetSize = reader.Number(refusal);
    std::uint64_t metadataSize = 0;
    if (refusal == Refusal::None)
        metadataSize = reader.Number(refusal);
    if (refusal != Refusal::None)
        return refuse(refusal);
    std::string_view metadata;
    if (!reader.Bytes(metadataSize, metadata))
        return refuse(Refusal::Truncated);
    header.metadata = std::string(metadata);

    // Walked twice: once for the structure alone, copying nothing, then to build the result.
    const auto walk = [&](std::string* output, std::string_view file) -> Refusal {
        detail::Reader actions = reader;
        Wide out = 0;
        Wide sourceAt = 0;
        Wide targetAt = 0;
        while (!actions.AtEnd()) {
            Refusal failed = Refusal::None;
            const std::uint64_t head = actions.Number(failed);
            if (failed != Refusal::None)
                return failed;
            const int kind = static_cast<int>(head & 3);
            const Wide length = static_cast<Wide>(head >> 2) + 1;
            if (!output)
                ++header.actions[kind];
            if (out + length > header.targetSize)
                return Refusal::OutOfRange;
            if (kind == 0) {
                if (out + length > header.sourceSize)
                    return Refusal::OutOfRange;
                if (output)
                    output->append(file.substr(static_cast<std::size_t>(out), static_cast<std::size_t>(length)));
            } else if (kind == 1) {
                std::string_view literal;
                if (!actions.Bytes(static_cast<std::uint64_t>(length), literal))
                    return Refusal::Truncated;
                if (output)
                    output->append(literal);
            } else {
                const std::uint64_t number = actions.Number(failed);
                if (failed != Refusal::None)
                    return failed;
                Wide& at = kind == 2 ? sourceAt : targetAt;
                at += detail::Relative(number);
                if (at < 0)
                    return Refusal::OutOfRange;
                if (kind == 2 && at + length > header.sourceSize)
                    return Refusal::OutOfRange;
                if (kind == 3 && at >= out)
                    return Refusal::OutOfRange;
                if (output) {
                    for (Wide i = 0; i < length; ++i) {
                        const std::size_t from = static_cast<std::size_t>(at + i);
                        output->push_back(kind == 2 ? file[from] : (*output)[from]);
                    }
                }
                at += length;
            }
            out += length;
        }
        return out == header.targetSize ? Refusal::None : Refusal::Truncated;
    };
    if (const Refusal failed = walk(nullptr, {}); failed != Refusal::None)
        return refuse(failed);

    header.sourceCrc = referencecrc::LittleEndian32(patch, footer);
    header.targetCrc = referencecrc::LittleEndian32(patch, footer + 4);
    header.patchCrc = referencecrc::LittleEndian32(patch, footer + 8);
    if (referencecrc::Crc32(patch.substr(0, footer + 8)) != header.patchCrc)
        return refuse(Refusal::PatchChecksum);
    if (ignoreChecksums ? source.size() < header.sourceSize
                        : source.size() != header.sourceSize || referencecrc::Crc32(source) != header.sourceCrc)
        return refuse(Refusal::WrongFile);
    std::string patched;
    walk(&patched, source);
    if (!ignoreChecksums && referencecrc::Crc32(patched) != header.targetCrc)
        return refuse(Refusal::ResultChecksum);
    outcome.patched = std::move(patched);
    return outcome;
}

} // namespace referencebps
