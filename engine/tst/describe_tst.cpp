#include "engine/tst/describe_tst.h"

#include "engine/texts/text.h"
#include "engine/tst/tst_format.h"

#include <string>

namespace tst {

ApplyResult Describe(fileio::File&, std::int64_t patchLength, Language language, InfoLines& lines)
{
    constexpr Text kTargetSize{"Target size: ", "ขนาดแฟ้มผลลัพธ์: "};
    lines = {{std::string(kTargetSize.In(language)), std::to_string(patchLength - kPayloadOffset)}};
    return std::nullopt;
}

} // namespace tst
