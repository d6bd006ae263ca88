// IPS patches read the way most other tools read them, to show that a patch made here means the
// same to them: the records end at the first offset field that reads "EOF", which is followed
// by nothing or by 3 bytes holding the length to cut the result to. A record that starts past
// the end of the file fills the gap with zeros, as those tools do. Written apart from both the
// engine and the reference reading.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace commonips {

// The target after the patch; nothing when the patch cannot be read this way.
inline std::optional<std::string> Apply(std::string target, std::string_view patch)
{
    if (!patch.starts_with("PATCH"))
        return std::nullopt;
    std::size_t at = 5;
    const auto number = [&](std::size_t n) {
        std::size_t value = 0;
        for (std::size_t i = 0; i < n; ++i)
            value = value * 256 + static_cast<unsigned char>(patch[at++]);
        return value;
    };
    for (;;) {
        if (patch.size() - at < 3)
            return std::nullopt;
        if (patch.substr(at, 3) == "EOF")
            break;
        if (patch.size() - at < 5)
            return std::nullopt;
        const std::size_t offset = number(3);
        std::size_t size = number(2);
        char fill = 0;
        std::string_view data;
        if (size == 0) {
            if (patch.size() - at < 3)
                return std::nullopt;
            size = number(2);
            fill = patch[at++];
        } else {
            if (patch.size() - at < size)
                return std::nullopt;
            data = patch.substr(at, size);
            at += size;
        }
        if (target.size() < offset + size)
            target.resize(offset + size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            target[offset + i] = data.empty() ? fill : data[i];
    }
    at += 3;
    if (patch.size() - at == 3) {
        const std::size_t length = number(3);
        if (target.size() > length)
            target.resize(length);
    } else if (at != patch.size()) {
        return std::nullopt;
    }
    return target;
}

} // namespace commonips
