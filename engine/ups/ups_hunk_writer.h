// The body of a UPS patch from the XOR of its input and output, handed over piece by piece.
#pragma once

#include "engine/codec/crc32.h"
#include "engine/ups/ups_format.h"
#include "engine/making/patch_sink.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace ups {

// Start(), then Add() the XOR of input and output from offset 0 on in any pieces, then Finish().
class HunkWriter {
public:
    explicit HunkWriter(PatchSink& sink) : sink_(sink) {}

    void Start(std::uint64_t inputSize, std::uint64_t outputSize);
    void Add(std::span<const unsigned char> differences);
    // Ends an open hunk and writes the footer: the CRC-32s of input, output and of the patch
    // before its last four bytes.
    void Finish(std::uint32_t inputCrc, std::uint32_t outputCrc);

private:
    void Put(std::span<const unsigned char> bytes);
    void PutNumber(std::uint64_t number);

    PatchSink& sink_;
    codec::Crc32 crc_;
    std::uint64_t unchanged_ = 0; // equal bytes since the last hunk ended
    bool inHunk_ = false;
};

} // namespace ups
