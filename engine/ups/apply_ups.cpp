#include "engine/ups/apply_ups.h"

#include "engine/ups/ups_patch.h"

#include <algorithm>
#include <vector>

namespace ups {
namespace {

// The file read front to back a byte or a stretch at a time, zeros past its end.
class FileBytes {
public:
    static constexpr std::int64_t kBufferSize = 64 << 10;

    FileBytes(fileio::File& file, std::int64_t length)
        : file_(file), length_(length), buffer_(static_cast<std::size_t>(kBufferSize))
    {
    }

    // The byte at position, which only ever moves forward; false when a read fell short.
    bool At(std::uint64_t position, unsigned char& byte)
    {
        if (position >= static_cast<std::uint64_t>(length_)) {
            byte = 0;
            return true;
        }
        const auto at = static_cast<std::int64_t>(position);
        if (at < start_ || at >= start_ + held_) {
            start_ = at;
            held_ = std::min(kBufferSize, length_ - at);
            if (file_.ReadAt(buffer_.data(), held_, at) != held_)
                return false;
        }
        byte = buffer_[static_cast<std::size_t>(at - start_)];
        return true;
    }

    // Copies the bytes [from, to) into output, zeros past the end; false when a read fell short.
    bool CopyTo(std::uint64_t from, std::uint64_t to, ResultOutput& output) const
    {
        const std::uint64_t end = static_cast<std::uint64_t>(length_);
        if (from < end && !CopyFromFile(file_, from, std::min(to, end) - from, output))
            return false;
        for (std::uint64_t zero = std::max(from, end); zero < to; ++zero)
            output.Put(0);
        return true;
    }

private:
    fileio::File& file_;
    std::int64_t length_;
    std::vector<unsigned char> buffer_;
    std::int64_t start_ = 0;
    std::int64_t held_ = 0;
};

// XORs the hunks into the file's bytes up to resultSize. The patch and the file were checked, so
// the reads fall short only when one of them changed meanwhile.
ApplyResult Build(const ChecksummedRun& run, PatchReader& reader, const Structure& structure,
                  std::uint64_t resultSize, ResultOutput& output)
{
    reader.Rewind(structure.hunksPosition);
    NumberReader numbers(reader, structure.hunksPosition, structure.hunksEnd);
    HunkReader hunks(numbers, std::max(structure.inputSize, structure.outputSize));
    FileBytes file(run.source, run.sourceLength);
    std::uint64_t written = 0;
    const auto copyUpTo = [&](std::uint64_t position) {
        const std::uint64_t to = std::min(position, resultSize);
        const bool copied = written >= to || file.CopyTo(written, to, output);
        written = std::max(written, to);
        return copied;
    };
    while (!hunks.Done()) {
        std::uint64_t skip = 0;
        if (ApplyResult failed = hunks.Start(skip))
            return failed;
        if (!copyUpTo(hunks.Position()))
            return FileFailure(ApplyFailure::TargetWriting, run.source.Cause());
        for (bool ended = false; !ended;) {
            const std::uint64_t position = hunks.Position();
            unsigned char change = 0;
            if (ApplyResult failed = hunks.NextByte(change, ended))
                return failed;
            unsigned char byte = 0;
            if (!file.At(position, byte))
                return FileFailure(ApplyFailure::TargetWriting, run.source.Cause());
            if (position < resultSize) {
                output.Put(byte ^ change);
                written = position + 1;
            }
        }
    }
    if (!copyUpTo(resultSize))
        return FileFailure(ApplyFailure::TargetWriting, run.source.Cause());
    return std::nullopt;
}

} // namespace

ApplyResult Apply(const ChecksummedRun& run, bool checkOnly, RunVerdict& verdict)
{
    PatchReader reader(run.patch);
    Structure structure;
    if (ApplyResult failed = ReadCheckedStructure(run.patch, run.patchLength, reader, structure, ReadStructure))
        return failed;
    const FileFacts input{structure.inputSize, structure.footer.sourceCrc};
    const FileFacts output{structure.outputSize, structure.footer.targetCrc};
    const std::optional<FileFacts> found = FactsOf(run.source, run.sourceLength, run.panel);
    if (!found)
        return SourceReadFailure(run);
    // The patch's own output: turned back only when asked, else left as it is.
    if (*found != input && *found == output) {
        verdict.reversed = run.reverseAsked;
        verdict.alreadyPatched = !run.reverseAsked;
        if (verdict.alreadyPatched)
            return std::nullopt;
    }
    if (*found != input && !verdict.reversed && !run.ignoreChecksums)
        return ApplyError{.failure = ApplyFailure::WrongFile, .expected = input, .found = *found};
    const FileFacts& result = verdict.reversed ? input : output;
    verdict.resultSize = result.size;
    if (checkOnly)
        return std::nullopt;
    return BuildAndReplace(run, result.size, result.crc32, [&](ResultOutput& out) {
        return Build(run, reader, structure, result.size, out);
    });
}

} // namespace ups
