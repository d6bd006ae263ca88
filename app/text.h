// One text in every language, UTF-8: a row of a table whose columns are the languages, in the
// order of the Language enum.
#pragma once

#include "language.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace app {

class Text {
public:
    // One column per language, in the enum's order: a table that misses one does not compile.
    template <typename... Columns>
        requires(sizeof...(Columns) == kLanguageCount)
    constexpr Text(Columns... columns) : byLanguage{std::string_view(columns)...}
    {
    }

    constexpr std::string_view In(Language language) const
    {
        return byLanguage[static_cast<std::size_t>(language)];
    }

private:
    std::array<std::string_view, kLanguageCount> byLanguage;
};

} // namespace app
