#include "app/ready_text.h"

#include "app/window_texts.h"

#include <cstddef>

namespace app {

std::string_view ReadyTextPicker::Next(Language language)
{
    const auto texts = kReadyTexts[static_cast<std::size_t>(language)];
    return texts[static_cast<std::size_t>(RandomBelow(random_, static_cast<int>(texts.size())))];
}

} // namespace app
