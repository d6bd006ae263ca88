#include "ips_file_maker.h"

#include "ips_format.h"
#include "patch_messages.h"

#include <new>

namespace {

// Enough for several full records, so even they seldom cost more than one write call each.
constexpr std::int64_t kOutputBufferSize = 256 * 1024;

} // namespace

IPSFileMaker::IPSFileMaker(const std::string& patchPath, const std::string& languageName)
    : patchFile_(patchPath),
      output_(patchFile_.Contents(), kOutputBufferSize),
      recordBuffer_(new (std::nothrow) std::uint8_t[kCapacity])
{
    if (!recordBuffer_ || !output_.HasBuffer())
        errorMessage_ = kPatchNotEnoughMemory.In(languageName);
    if (!output_.IsOpen())
        errorMessage_ = kPatchCreatingError.In(languageName);
    output_.Write(ips::kHeader.data(), ips::kHeaderSize);
}

void IPSFileMaker::StartRecord(std::uint8_t value, std::int64_t offset)
{
    if (pendingLength_ > 0)
        WriteRecord();
    if (offset < 0 || offset >= ips::kOffsetLimit) {
        refusedByte_ = true;
        return;
    }
    recordBuffer_[0] = value;
    pendingLength_ = 1;
    recordStart_ = offset;
    lastOffset_ = offset;
}

void IPSFileMaker::WriteRecord()
{
    // The two big-endian numbers spelled out here rather than through WriteNumber: a patch that
    // changes every other byte has millions of records, and the calls would cost more than the
    // rest of the record.
    const auto start = static_cast<std::uint32_t>(recordStart_);
    const auto length = static_cast<std::uint32_t>(pendingLength_);
    const unsigned char header[ips::kRecordHeaderSize] = {
        static_cast<unsigned char>(start >> 16), static_cast<unsigned char>(start >> 8),
        static_cast<unsigned char>(start),       static_cast<unsigned char>(length >> 8),
        static_cast<unsigned char>(length),
    };
    output_.Write(header, ips::kRecordHeaderSize);
    if (pendingLength_ == 1)
        output_.Put(recordBuffer_[0]);
    else
        output_.Write(recordBuffer_.get(), pendingLength_);
    pendingLength_ = 0;
}

bool IPSFileMaker::End()
{
    if (ended_)
        return complete_;
    ended_ = true;
    if (!output_.IsOpen())
        return false;
    if (pendingLength_ > 0)
        WriteRecord();
    recordBuffer_.reset();
    output_.Write(ips::kFooter.data(), ips::kFooterSize);
    complete_ = output_.Finish() && !refusedByte_ && patchFile_.Commit();
    return complete_;
}
