// Every text the engine returns exists in English and in Thai; the caller's language name picks.
#pragma once

#include <string>
#include <string_view>

// Thai only for exactly "Thai": "thai" or "THAI" give English, as stored settings may hold them.
inline bool IsThai(const std::string& languageName)
{
    return languageName == "Thai";
}

struct MessagePair {
    std::string_view english;
    std::string_view thai; // UTF-8

    std::string In(const std::string& languageName) const
    {
        return std::string(IsThai(languageName) ? thai : english);
    }
};
