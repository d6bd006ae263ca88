#include "engine/bps/bps_encoder.h"

#include "engine/checksummed/checksum_footer.h"

namespace bps {

namespace {

enum ActionKind { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };

} // namespace

void ActionEncoder::Put(std::span<const unsigned char> bytes)
{
    if (bytes.empty()) // no metadata, say, whose span may have no bytes to point at
        return;
    crc_.Update(bytes);
    size_ += bytes.size();
    sink_.Write(bytes);
}

void ActionEncoder::PutNumber(std::uint64_t number)
{
    unsigned char bytes[codec::kMaxVariableNumberSize];
    Put({bytes, static_cast<std::size_t>(codec::EncodeVariableNumber(number, bytes))});
}

void ActionEncoder::PutHeader(std::uint64_t length, int kind)
{
    PutNumber(((length - 1) << 2) | static_cast<std::uint64_t>(kind));
}

void ActionEncoder::Start(std::uint64_t sourceSize, std::uint64_t targetSize, std::span<const unsigned char> metadata)
{
    Put({reinterpret_cast<const unsigned char*>(kMagic.data()), kMagic.size()});
    PutNumber(sourceSize);
    PutNumber(targetSize);
    PutNumber(metadata.size());
    Put(metadata);
}

void ActionEncoder::SourceRead(std::uint64_t length)
{
    PutHeader(length, kSourceRead);
    output_ += length;
}

void ActionEncoder::TargetRead(std::span<const unsigned char> bytes)
{
    TargetReadHeader(bytes.size());
    Put(bytes);
}

void ActionEncoder::TargetReadHeader(std::uint64_t length)
{
    PutHeader(length, kTargetRead);
    output_ += length;
}

void ActionEncoder::SourceCopy(std::uint64_t from, std::uint64_t length)
{
    PutHeader(length, kSourceCopy);
    PutNumber(SignedOffset(Delta(from, sourceCopyEnd_)));
    sourceCopyEnd_ = from + length;
    output_ += length;
}

void ActionEncoder::TargetCopy(std::uint64_t from, std::uint64_t length)
{
    PutHeader(length, kTargetCopy);
    PutNumber(SignedOffset(Delta(from, targetCopyEnd_)));
    targetCopyEnd_ = from + length;
    output_ += length;
}

void ActionEncoder::Finish(std::uint32_t sourceCrc, std::uint32_t targetCrc)
{
    WriteChecksumFooter(sourceCrc, targetCrc, crc_, [this](const auto& bytes) { Put(bytes); });
}

} // namespace bps
