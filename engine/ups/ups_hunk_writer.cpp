#include "engine/ups/ups_hunk_writer.h"

#include "engine/checksummed/checksum_footer.h"
#include "engine/codec/variable_number.h"

#include <algorithm>
#include <cstring>

namespace ups {

void HunkWriter::Put(std::span<const unsigned char> bytes)
{
    if (bytes.empty()) // no metadata, say, whose span may have no bytes to point at
        return;
    crc_.Update(bytes);
    sink_.Write(bytes);
}

void HunkWriter::PutNumber(std::uint64_t number)
{
    unsigned char bytes[codec::kMaxVariableNumberSize];
    Put({bytes, static_cast<std::size_t>(codec::EncodeVariableNumber(number, bytes))});
}

void HunkWriter::Start(std::uint64_t inputSize, std::uint64_t outputSize)
{
    Put({reinterpret_cast<const unsigned char*>(kMagic.data()), kMagic.size()});
    PutNumber(inputSize);
    PutNumber(outputSize);
}

void HunkWriter::Add(std::span<const unsigned char> differences)
{
    const unsigned char* at = differences.data();
    const unsigned char* const end = at + differences.size();
    while (at < end) {
        if (!inHunk_) {
            // Equal stretches go by a word at a time.
            const unsigned char* changed = at;
            for (std::uint64_t word = 0; end - changed >= 8; changed += 8) {
                std::memcpy(&word, changed, sizeof word);
                if (word != 0)
                    break;
            }
            changed = std::find_if(changed, end, [](unsigned char byte) { return byte != 0; });
            unchanged_ += static_cast<std::uint64_t>(changed - at);
            at = changed;
            if (at == end)
                return;
            PutNumber(unchanged_);
            inHunk_ = true;
        }
        // A hunk runs to the next equal byte, whose 0 ends it.
        const unsigned char* const equal = std::find(at, end, 0);
        const bool ends = equal != end;
        Put({at, static_cast<std::size_t>(equal - at + (ends ? 1 : 0))});
        at = equal + (ends ? 1 : 0);
        if (ends) {
            inHunk_ = false;
            unchanged_ = 0;
        }
    }
}

void HunkWriter::Finish(std::uint32_t inputCrc, std::uint32_t outputCrc)
{
    if (inHunk_) {
        const unsigned char end = 0;
        Put({&end, 1});
        inHunk_ = false;
    }
    WriteChecksumFooter(inputCrc, outputCrc, crc_, [this](const auto& bytes) { Put(bytes); });
}

} // namespace ups
