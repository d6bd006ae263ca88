#include "engine/ups/ups_patch.h"

#include "engine/ups/ups_format.h"

#include <algorithm>

namespace ups {

ApplyResult HunkReader::Start(std::uint64_t& skip)
{
    if (ApplyResult failed = numbers_.Number(skip))
        return failed;
    // Every position past the longer file's end is the same to the result: held at the end, the
    // sum cannot wrap round into the files.
    position_ = skip > longer_ - position_ ? longer_ : position_ + skip;
    return std::nullopt;
}

ApplyResult HunkReader::NextByte(unsigned char& byte, bool& ended)
{
    if (!numbers_.Byte(byte))
        return ApplyError{ApplyFailure::PatchTruncated};
    ended = byte == 0;
    if (position_ < longer_)
        ++position_;
    return std::nullopt;
}

ApplyResult ReadStructure(PatchReader& reader, std::int64_t patchLength, Structure& structure)
{
    if (patchLength < kMagicSize + kChecksumFooterSize)
        return ApplyError{ApplyFailure::PatchTruncated};
    structure.hunksEnd = patchLength - kChecksumFooterSize;
    reader.Rewind(kMagicSize);
    NumberReader numbers(reader, kMagicSize, structure.hunksEnd);
    if (ApplyResult failed = numbers.Number(structure.inputSize))
        return failed;
    if (ApplyResult failed = numbers.Number(structure.outputSize))
        return failed;
    structure.hunksPosition = numbers.Position();

    HunkReader hunks(numbers, std::max(structure.inputSize, structure.outputSize));
    structure.hunks = 0;
    while (!hunks.Done()) {
        std::uint64_t skip = 0;
        if (ApplyResult failed = hunks.Start(skip))
            return failed;
        ++structure.hunks;
        for (bool ended = false; !ended;) {
            unsigned char byte = 0;
            if (ApplyResult failed = hunks.NextByte(byte, ended))
                return failed;
        }
    }

    return ReadChecksumFooter(reader, structure.footer);
}

} // namespace ups
