// Builders of BPS and UPS patches for the tests, written by hand from the formats' rules and
// with the reference CRC-32, so a test case states its actions on one line:
//   BpsPatch(source, target).sourceRead(4).targetRead("AB").targetCopy(-2, 6).bytes()
// The sizes and CRC-32s come from the files given, and can be set to wrong values on purpose.
#pragma once

#include "tests/support/reference_crc32.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace testsupport {

inline void AppendNumber(std::string& out, std::uint64_t number)
{
    for (;;) {
        const unsigned char low = number & 0x7F;
        number >>= 7;
        if (number == 0) {
            out += static_cast<char>(low | 0x80);
            return;
        }
        out += static_cast<char>(low);
        --number;
    }
}

inline void AppendLittleEndian32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A signed relative offset as BPS stores it: the distance shifted up, the low bit the sign.
inline std::uint64_t Relative(std::int64_t delta)
{
    return delta < 0 ? (static_cast<std::uint64_t>(-delta) << 1) | 1 : static_cast<std::uint64_t>(delta) << 1;
}

class BpsPatch {
public:
    BpsPatch(std::string_view source, std::string_view target)
        : sourceSize_(source.size()), targetSize_(target.size()), sourceCrc_(referencecrc::Crc32(source)),
          targetCrc_(referencecrc::Crc32(target))
    {
    }
    BpsPatch& metadata(std::string text)
    {
        metadata_ = std::move(text);
        return *this;
    }
    BpsPatch& sizes(std::uint64_t source, std::uint64_t target)
    {
        sourceSize_ = source;
        targetSize_ = target;
        return *this;
    }
    BpsPatch& crcs(std::uint32_t source, std::uint32_t target)
    {
        sourceCrc_ = source;
        targetCrc_ = target;
        return *this;
    }
    BpsPatch& sourceRead(std::uint64_t length) { return action(0, length); }
    BpsPatch& targetRead(std::string_view literal)
    {
        action(1, literal.size());
        actions_ += literal;
        return *this;
    }
    BpsPatch& sourceCopy(std::int64_t delta, std::uint64_t length)
    {
        action(2, length);
        AppendNumber(actions_, Relative(delta));
        return *this;
    }
    BpsPatch& targetCopy(std::int64_t delta, std::uint64_t length)
    {
        action(3, length);
        AppendNumber(actions_, Relative(delta));
        return *this;
    }
    BpsPatch& raw(std::string_view bytes)
    {
        actions_ += bytes;
        return *this;
    }

    // The whole patch, its own CRC-32 right.
    std::string bytes() const
    {
        std::string patch = "BPS1";
        AppendNumber(patch, sourceSize_);
        AppendNumber(patch, targetSize_);
        AppendNumber(patch, metadata_.size());
        patch += metadata_;
        patch += actions_;
        AppendLittleEndian32(patch, sourceCrc_);
        AppendLittleEndian32(patch, targetCrc_);
        AppendLittleEndian32(patch, referencecrc::Crc32(patch));
        return patch;
    }

private:
    BpsPatch& action(int kind, std::uint64_t length)
    {
        AppendNumber(actions_, ((length - 1) << 2) | static_cast<std::uint64_t>(kind));
        return *this;
    }

    std::uint64_t sourceSize_;
    std::uint64_t targetSize_;
    std::uint32_t sourceCrc_;
    std::uint32_t targetCrc_;
    std::string metadata_;
    std::string actions_;
};

// UpsPatch(input, output).hunk(4, "\x01\x02").bytes(): each hunk passes over its count of bytes,
// then XORs its bytes, and the zero that closes it is added.
class UpsPatch {
public:
    UpsPatch(std::string_view input, std::string_view output)
        : inputSize_(input.size()), outputSize_(output.size()), inputCrc_(referencecrc::Crc32(input)),
          outputCrc_(referencecrc::Crc32(output))
    {
    }
    // The hunks that turn input into output: every stretch where they differ, the shorter read
    // as zeros past its end.
    static UpsPatch Between(std::string_view input, std::string_view output)
    {
        UpsPatch patch(input, output);
        const std::size_t longer = std::max(input.size(), output.size());
        const auto at = [](std::string_view file, std::size_t i) { return i < file.size() ? file[i] : '\0'; };
        std::size_t last = 0;
        for (std::size_t i = 0; i < longer;) {
            if (at(input, i) == at(output, i)) {
                ++i;
                continue;
            }
            std::string xors;
            const std::size_t start = i;
            for (; i < longer && at(input, i) != at(output, i); ++i)
                xors += static_cast<char>(at(input, i) ^ at(output, i));
            patch.hunk(start - last, xors);
            last = i + 1;
            ++i;
        }
        return patch;
    }
    UpsPatch& sizes(std::uint64_t input, std::uint64_t output)
    {
        inputSize_ = input;
        outputSize_ = output;
        return *this;
    }
    UpsPatch& crcs(std::uint32_t input, std::uint32_t output)
    {
        inputCrc_ = input;
        outputCrc_ = output;
        return *this;
    }
    UpsPatch& hunk(std::uint64_t skip, std::string_view xors)
    {
        AppendNumber(hunks_, skip);
        hunks_ += xors;
        hunks_ += '\0';
        return *this;
    }
    UpsPatch& raw(std::string_view bytes)
    {
        hunks_ += bytes;
        return *this;
    }

    std::string bytes() const
    {
        std::string patch = "UPS1";
        AppendNumber(patch, inputSize_);
        AppendNumber(patch, outputSize_);
        patch += hunks_;
        AppendLittleEndian32(patch, inputCrc_);
        AppendLittleEndian32(patch, outputCrc_);
        AppendLittleEndian32(patch, referencecrc::Crc32(patch));
        return patch;
    }

private:
    std::uint64_t inputSize_;
    std::uint64_t outputSize_;
    std::uint32_t inputCrc_;
    std::uint32_t outputCrc_;
    std::string hunks_;
};

// patch with its own CRC-32 made right again after a change to its other bytes.
inline std::string WithPatchCrcRight(std::string patch)
{
    patch.resize(patch.size() - 4);
    AppendLittleEndian32(patch, referencecrc::Crc32(patch));
    return patch;
}

} // namespace testsupport
