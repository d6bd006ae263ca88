// One text in every language, UTF-8: a row of a table whose columns are the languages, in the
// order of the Language enum.
#pragma once

#include "language.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace app {

struct Text {
    std::array<std::string_view, kLanguageCount> byLanguage;

    constexpr std::string_view In(Language language) const
    {
        return byLanguage[static_cast<std::size_t>(language)];
    }
};

} // namespace app
