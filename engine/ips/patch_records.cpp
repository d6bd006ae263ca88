#include "engine/ips/patch_records.h"

#include <cstring>
#include <string>
#include <string_view>

namespace ips {

ApplyResult ReadHeader(PatchReader& reader, const Layout& layout)
{
    std::string header(layout.header.size(), '\0');
    const std::int64_t size = layout.HeaderSize();
    if (reader.Read(reinterpret_cast<unsigned char*>(header.data()), size) != size)
        return WithReadCause(reader, ApplyError{ApplyFailure::HeaderShort});
    if (header != layout.header)
        return ApplyError{ApplyFailure::HeaderWrong};
    return std::nullopt;
}

ApplyResult ReadRunTail(PatchReader& reader, std::uint32_t& runLength, unsigned char& value)
{
    if (!reader.ReadNumberField(kRunLengthSize, runLength))
        return ApplyError{ApplyFailure::RunLengthShort};
    if (reader.Read(&value, 1) != 1)
        return ApplyError{ApplyFailure::RunValueShort};
    return std::nullopt;
}

std::optional<std::uint32_t> ReadTruncation(PatchReader& reader, const Layout& layout, std::int64_t position)
{
    unsigned char footer[2 * sizeof(std::uint32_t)];
    const std::int64_t size = layout.TruncatingFooterSize();
    if (reader.Read(footer, size) == size && std::memcmp(footer, layout.footer.data(), layout.footer.size()) == 0)
        return codec::BigEndianAt(footer + layout.FooterSize(), layout.offsetSize);
    reader.Rewind(position);
    return std::nullopt;
}

ApplyError WithReadCause(const PatchReader& reader, ApplyError failed)
{
    if (const std::optional<fileio::SystemCause> cause = reader.FailedRead())
        failed.cause = CauseOf(*cause);
    return failed;
}

ApplyError WithEndCause(PatchReader& reader, const Layout& layout, std::int64_t position, ApplyError failed)
{
    if (reader.FailedRead())
        return WithReadCause(reader, failed);
    reader.Rewind(position);
    unsigned char mark[sizeof(std::uint32_t)];
    const std::int64_t size = layout.FooterSize();
    if (reader.Read(mark, size) == size && std::memcmp(mark, layout.footer.data(), layout.footer.size()) == 0)
        failed.cause = FailureCause::BytesAfterEnd;
    return failed;
}

} // namespace ips
