// The languages every text exists in, and the one rule that picks a language from its name.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The languages every text exists in; a table of texts has one column per language, in this order.
enum class Language { English, Thai };
inline constexpr std::size_t kLanguageCount = 2;

// Thai only for exactly "Thai": "thai" or "THAI" give English, as stored settings may hold them.
inline constexpr Language LanguageFromName(std::string_view languageName)
{
    return languageName == "Thai" ? Language::Thai : Language::English;
}

// The name that LanguageFromName reads back as language.
inline constexpr std::string_view LanguageName(Language language)
{
    constexpr std::array<std::string_view, kLanguageCount> kNames{"English", "Thai"};
    return kNames[static_cast<std::size_t>(language)];
}
