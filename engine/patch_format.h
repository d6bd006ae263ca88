// Which patch format a file holds, told by its first bytes and never by its name: a patch
// renamed, or saved without an extension, still applies.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

enum class PatchFormat { Ips, Bps, Ups, None };

// The most leading bytes PatchFormatOf looks at.
inline constexpr std::size_t kPatchMagicSize = 5;

constexpr PatchFormat PatchFormatOf(std::span<const unsigned char> firstBytes)
{
    const auto startsWith = [firstBytes](std::string_view magic) {
        if (firstBytes.size() < magic.size())
            return false;
        for (std::size_t i = 0; i < magic.size(); ++i)
            if (firstBytes[i] != static_cast<unsigned char>(magic[i]))
                return false;
        return true;
    };
    if (startsWith("PATCH"))
        return PatchFormat::Ips;
    if (startsWith("BPS1"))
        return PatchFormat::Bps;
    if (startsWith("UPS1"))
        return PatchFormat::Ups;
    return PatchFormat::None;
}
