// A BPS patch made by bps::EncodeDeltaPaged from two files on the disk into memory, within a
// budget a test chooses, and what it told of its progress.
#pragma once

#include "engine/bps/bps_encoder.h"
#include "engine/bps/delta_parser.h"
#include "engine/making/patch_sink.h"
#include "tests/support/test_support.h"

#include <cstdint>
#include <string>

namespace testsupport {

struct PagedMade {
    bps::PagedDelta delta;
    Bytes patch;
    std::uint64_t lastDone = 0;
    bool wentBack = false; // progress told less than it had before
};

// The files are told the sizes given, which may be other than theirs.
inline PagedMade MakePaged(const std::string& original, std::uint64_t originalSize, const std::string& current,
                           std::uint64_t currentSize, const bps::PagedBudget& budget)
{
    class Sink final : public PatchSink {
    public:
        explicit Sink(Bytes& bytes) : bytes_(bytes) {}
        void Write(std::span<const unsigned char> bytes) override { bytes_.append(bytes.begin(), bytes.end()); }

    private:
        Bytes& bytes_;
    };
    fileio::File source = fileio::File::Open(testsupport::Files(), original, fileio::Access::Read);
    fileio::File target = fileio::File::Open(testsupport::Files(), current, fileio::Access::Read);
    PagedMade made;
    Sink sink(made.patch);
    bps::ActionEncoder encoder(sink);
    encoder.Start(originalSize, currentSize, {});
    made.delta = bps::EncodeDeltaPaged(
        source, originalSize, target, currentSize, encoder,
        [&made](std::uint64_t done) {
            made.wentBack = made.wentBack || done < made.lastDone;
            made.lastDone = done;
            return true;
        },
        budget);
    encoder.Finish(made.delta.sourceCrc, made.delta.targetCrc);
    return made;
}

} // namespace testsupport
