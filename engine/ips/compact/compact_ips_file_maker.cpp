#include "engine/ips/compact/compact_ips_file_maker.h"

#include "engine/ips/ips_format.h"
#include "engine/ips/record_output.h"

namespace ips::compact {

namespace {

// Enough for several full records, so even they seldom cost more than one write call each.
constexpr std::int64_t kOutputBufferSize = 256 * 1024;

} // namespace

CompactIPSFileMaker::CompactIPSFileMaker(fileio::FileSystem& files, const std::string& patchPath)
    : patch_(files, patchPath, kOutputBufferSize),
      output_(patch_.Output()),
      layout_(*this)
{
    if (!layout_.HasMemory() || !patch_.HasBuffer())
        startFailure_ = WriterFailure::NotEnoughMemory;
    if (!patch_.IsOpen())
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
    ips::WriteDataRecord(output_, offset, first, second);
}

void CompactIPSFileMaker::RunRecord(std::int64_t offset, std::int64_t length, unsigned char value)
{
    ips::WriteRunRecord(output_, offset, length, value);
}

bool CompactIPSFileMaker::End(std::string_view footer)
{
    if (ended_)
        return complete_;
    ended_ = true;
    if (!patch_.IsOpen())
        return false;
    if (!startFailure_)
        layout_.Finish();
    output_.Write(footer.data(), static_cast<std::int64_t>(footer.size()));
    complete_ = patch_.Commit();
    return complete_;
}

} // namespace ips::compact
