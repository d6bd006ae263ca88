// The one table of the patch formats, from their rows in patch_formats.def: for each, its name,
// the first bytes that tell it (never its file name: a patch renamed, or saved without an
// extension, still applies), the extensions and the MIME type its files go by, and whether it is
// made here. The front doors, the window's file dialogs and drops, start files and `info` read
// it; the build writes the packaging's lists from the same rows. The rooms that read and write
// each format are in patch_rooms.h.
#pragma once

#include "engine/texts/text.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

enum class PatchFormat {
#define PATCH_FORMAT(id, ...) id,
#define PATCH_ROOM(...)
#include "engine/patch_formats.def"
#undef PATCH_ROOM
#undef PATCH_FORMAT
    None
};

struct PatchFormatRow {
    PatchFormat format;
    std::string_view name;                      // as users call it: "IPS"
    std::string_view word;                      // as make --format names it: "ips"
    Text fileType;                              // its files, as a dialog's filter names them
    std::string_view magic;                     // the first bytes that tell it
    std::array<std::string_view, 2> extensions; // lower case, without the dot; "" where there is no second
    std::string_view mimeType;
    bool made;       // whether make writes it
    bool tellsFile;  // whether it tells by its checksums the file it is for, and its own result
    bool turnsBack;  // whether apply --reverse can turn its result back into the file it is for
    bool metadata;   // whether make stores the bytes or fields of a file given as its metadata
};

// What the desktop and the installer call one file of a format is the packaging's alone.
inline constexpr std::array kPatchFormats{
#define PATCH_FORMAT(id, folder, name, word, typesEn, typesTh, typeEn, typeTh, magic, extension, secondExtension, \
                     mime, made, tellsFile, turnsBack, metadata)                                               \
    PatchFormatRow{PatchFormat::id, name, word, {typesEn, typesTh}, magic,                                      \
                   {extension, secondExtension}, mime, made, tellsFile, turnsBack, metadata},
#define PATCH_ROOM(...)
#include "engine/patch_formats.def"
#undef PATCH_ROOM
#undef PATCH_FORMAT
};
static_assert([] {
    for (std::size_t i = 0; i < kPatchFormats.size(); ++i)
        if (static_cast<std::size_t>(kPatchFormats[i].format) != i || kPatchFormats[i].name.empty()
            || kPatchFormats[i].word.empty()
            || kPatchFormats[i].extensions[0].empty() || kPatchFormats[i].mimeType.empty())
            return false;
    return kPatchFormats.size() == static_cast<std::size_t>(PatchFormat::None);
}(), "one whole row per format, in the enum's order");

constexpr const PatchFormatRow& RowOf(PatchFormat format)
{
    return kPatchFormats[static_cast<std::size_t>(format)];
}

// The most leading bytes PatchFormatOf looks at.
inline constexpr std::size_t kPatchMagicSize = [] {
    std::size_t longest = 0;
    for (const PatchFormatRow& row : kPatchFormats)
        longest = row.magic.size() > longest ? row.magic.size() : longest;
    return longest;
}();

// The format whose magic the bytes start with, the longest magic winning where one begins
// another; None when no format's does.
constexpr PatchFormat PatchFormatOf(std::span<const unsigned char> firstBytes)
{
    PatchFormat found = PatchFormat::None;
    std::size_t foundLength = 0;
    for (const PatchFormatRow& row : kPatchFormats) {
        if (row.magic.empty() || firstBytes.size() < row.magic.size() || row.magic.size() <= foundLength)
            continue;
        bool starts = true;
        for (std::size_t i = 0; i < row.magic.size(); ++i)
            starts = starts && firstBytes[i] == static_cast<unsigned char>(row.magic[i]);
        if (starts) {
            found = row.format;
            foundLength = row.magic.size();
        }
    }
    return found;
}

// The format whose extension the file name ends in, in any letter case; None for any other.
constexpr PatchFormat PatchFormatOfName(std::string_view name)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const auto endsWith = [&](std::string_view extension) {
        if (extension.empty() || name.size() < extension.size() + 1 || name[name.size() - extension.size() - 1] != '.')
            return false;
        for (std::size_t i = 0; i < extension.size(); ++i)
            if (lower(name[name.size() - extension.size() + i]) != extension[i])
                return false;
        return true;
    };
    for (const PatchFormatRow& row : kPatchFormats)
        for (const std::string_view extension : row.extensions)
            if (endsWith(extension))
                return row.format;
    return PatchFormat::None;
}
