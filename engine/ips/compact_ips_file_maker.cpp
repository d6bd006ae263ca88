#include "engine/ips/compact_ips_file_maker.h"

#include "engine/ips/ips_format.h"

namespace {

// Enough for several full records, so even they seldom cost more than one write call each.
constexpr std::int64_t kOutputBufferSize = 256 * 1024;

} // namespace

CompactIPSFileMaker::CompactIPSFileMaker(const std::string& patchPath)
    : patchFile_(patchPath),
      output_(patchFile_.Contents(), kOutputBufferSize),
      layout_(*this)
{
    if (!layout_.HasMemory() || !output_.HasBuffer())
        startFailure_ = WriterFailure::NotEnoughMemory;
    if (!output_.IsOpen())
        startFailure_ = WriterFailure::PatchCreating;
    output_.Write(ips::kHeader.data(), ips::kHeaderSize);
}

void CompactIPSFileMaker::AddChunk(const unsigned char* current, std::int64_t count, const unsigned char* original,
                                   std::int64_t originalCount)
{
    if (!startFailure_ && count > 0)
        layout_.Feed(current, count, original, originalCount);
}

void CompactIPSFileMaker::DataRecord(std::int64_t offset, std::span<const unsigned char> first,
                                     std::span<const unsigned char> second)
{
    const auto start = static_cast<std::uint32_t>(offset);
    const auto length = static_cast<std::uint32_t>(first.size() + second.size());
    const unsigned char header[ips::kRecordHeaderSize] = {
        static_cast<unsigned char>(start >> 16), static_cast<unsigned char>(start >> 8),
        static_cast<unsigned char>(start),       static_cast<unsigned char>(length >> 8),
        static_cast<unsigned char>(length),
    };
    output_.Write(header, ips::kRecordHeaderSize);
    output_.Write(first.data(), static_cast<std::int64_t>(first.size()));
    if (!second.empty())
        output_.Write(second.data(), static_cast<std::int64_t>(second.size()));
}

void CompactIPSFileMaker::RunRecord(std::int64_t offset, std::int64_t length, unsigned char value)
{
    const auto start = static_cast<std::uint32_t>(offset);
    const auto run = static_cast<std::uint32_t>(length);
    const unsigned char record[ips::kRunLengthRecordSize] = {
        static_cast<unsigned char>(start >> 16), static_cast<unsigned char>(start >> 8),
        static_cast<unsigned char>(start),       0,
        0,                                       static_cast<unsigned char>(run >> 8),
        static_cast<unsigned char>(run),         value,
    };
    output_.Write(record, ips::kRunLengthRecordSize);
}

bool CompactIPSFileMaker::End(std::string_view footer)
{
    if (ended_)
        return complete_;
    ended_ = true;
    if (!output_.IsOpen())
        return false;
    if (!startFailure_)
        layout_.Finish();
    output_.Write(footer.data(), static_cast<std::int64_t>(footer.size()));
    complete_ = output_.Finish() && patchFile_.Commit();
    return complete_;
}
