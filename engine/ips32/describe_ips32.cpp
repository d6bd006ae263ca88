#include "engine/ips32/describe_ips32.h"

#include "engine/ips/describe_ips.h"
#include "engine/ips/summary_lines.h"
#include "engine/ips32/ips32_format.h"

namespace ips32 {

ApplyResult Describe(fileio::File& patch, std::int64_t patchLength, Language language, InfoLines& lines,
                     const std::function<void(const ips::Record&)>& eachRecord)
{
    lines.clear();
    PatchReader reader(patch);
    if (ApplyResult failed = ips::ReadHeader(reader, kLayout))
        return failed;
    return ips::DescribeRecordLines(kLayout, reader, patchLength, language, lines, eachRecord);
}

} // namespace ips32
