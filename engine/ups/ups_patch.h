// Reading a UPS patch: "UPS1", the input size, the output size, then hunks (a count of bytes to
// pass over, then bytes to XOR with the file's, up to and including a zero byte), and a footer of
// three little-endian CRC-32s (the input's, the output's, and the patch's own up to them). XOR
// undoes itself, so the same hunks turn the output back into the input. One reader of the hunks
// serves checking, describing and applying, and keeps every hunk within the longer file.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/patch_reader.h"
#include "engine/checksummed/checksum_footer.h"
#include "engine/checksummed/number_reader.h"

#include <cstdint>

namespace ups {

struct Structure {
    std::uint64_t inputSize = 0;
    std::uint64_t outputSize = 0;
    ChecksumFooter footer; // the CRC-32s: the input's as sourceCrc, the output's as targetCrc
    std::int64_t hunksPosition = 0; // the first hunk's place in the patch
    std::int64_t hunksEnd = 0;      // the footer's
    std::uint64_t hunks = 0;
};

class HunkReader {
public:
    // numbers stands at the first hunk; its stretch ends at the footer. longer: the size of the
    // longer of the two files. Both files are read as zeros up to it, and a byte is XORed past it
    // only into what neither file holds: such bytes, which no maker writes but the patch's CRC-32
    // covers, change nothing, and the result is still checked whole against its CRC-32. So a
    // hunk that reaches past it is read as other tools read it, not refused.
    HunkReader(NumberReader& numbers, std::uint64_t longer) : numbers_(numbers), longer_(longer) {}

    bool Done() const { return numbers_.AtEnd(); }

    // Starts the next hunk: the count of bytes it passes over.
    ApplyResult Start(std::uint64_t& skip);

    // The hunk's next byte, at Position(); the zero that ends the hunk comes last and
    // ended says so. PatchTruncated when the footer comes first.
    ApplyResult NextByte(unsigned char& byte, bool& ended);

    // The file position the next byte applies to, never past the longer file's end: every
    // position there is the same.
    std::uint64_t Position() const { return position_; }

private:
    NumberReader& numbers_;
    std::uint64_t longer_;
    std::uint64_t position_ = 0;
};

// Reads the patch of patchLength bytes through reader: the header, every hunk checked and
// counted, and the footer. The patch's own CRC-32 is not checked here.
ApplyResult ReadStructure(PatchReader& reader, std::int64_t patchLength, Structure& structure);

} // namespace ups
