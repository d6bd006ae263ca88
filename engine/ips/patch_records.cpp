#include "engine/ips/patch_records.h"

#include <cstring>
#include <string_view>

namespace patchrecords {

ApplyResult ReadHeader(PatchReader& reader)
{
    char header[ips::kHeaderSize] = {};
    if (reader.Read(reinterpret_cast<unsigned char*>(header), ips::kHeaderSize) != ips::kHeaderSize)
        return WithReadCause(reader, ApplyError{ApplyFailure::HeaderShort});
    if (std::string_view(header, sizeof header) != ips::kHeader)
        return ApplyError{ApplyFailure::HeaderWrong};
    return std::nullopt;
}

ApplyResult ReadRunTail(PatchReader& reader, std::uint32_t& runLength, unsigned char& value)
{
    if (!reader.ReadNumberField(ips::kRunLengthSize, runLength))
        return ApplyError{ApplyFailure::RunLengthShort};
    if (reader.Read(&value, 1) != 1)
        return ApplyError{ApplyFailure::RunValueShort};
    return std::nullopt;
}

std::optional<std::uint32_t> ReadTruncation(PatchReader& reader, std::int64_t position)
{
    unsigned char footer[ips::kTruncatingFooterSize];
    if (reader.Read(footer, ips::kTruncatingFooterSize) == ips::kTruncatingFooterSize
        && std::memcmp(footer, ips::kFooter.data(), ips::kFooterSize) == 0)
        return codec::BigEndianAt(footer + ips::kFooterSize, ips::kTruncationLengthSize);
    reader.Rewind(position);
    return std::nullopt;
}

ApplyError WithReadCause(const PatchReader& reader, ApplyError failed)
{
    if (const std::optional<fileio::SystemCause> cause = reader.FailedRead())
        failed.cause = CauseOf(*cause);
    return failed;
}

ApplyError WithEndCause(PatchReader& reader, std::int64_t position, ApplyError failed)
{
    if (reader.FailedRead())
        return WithReadCause(reader, failed);
    reader.Rewind(position);
    unsigned char mark[ips::kFooterSize];
    if (reader.Read(mark, ips::kFooterSize) == ips::kFooterSize
        && std::memcmp(mark, ips::kFooter.data(), ips::kFooterSize) == 0)
        failed.cause = FailureCause::BytesAfterEnd;
    return failed;
}

} // namespace patchrecords
