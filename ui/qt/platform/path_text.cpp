/*
 * Converts paths between raw bytes and QString without losing bytes that are not UTF-8. PathText
 * walks the bytes with CharacterAt and maps each undecodable byte to a lone low surrogate;
 * PathOfText walks the text and maps it back, using AppendUtf8 for the rest. ChosenPath restores
 * names that Qt has already decoded with loss, taking the path one part at a time and listing the
 * folder through NameShownAs.
 */
#include "ui/qt/platform/path_text.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cstddef>
#include <optional>

namespace platform {
namespace {

constexpr char16_t kByteSurrogates = 0xDC00; // + the byte, for bytes 0x80 to 0xFF
constexpr char32_t kReplacement = 0xFFFD;

// The character of the well-formed UTF-8 sequence at the start of bytes, and its length; nothing
// when the first byte starts none (a stray continuation byte, an overlong form, a surrogate,
// past U+10FFFF, a sequence cut short).
std::optional<std::pair<char32_t, std::size_t>> CharacterAt(std::string_view bytes)
{
    // char may be signed; the cast keeps a byte such as 0xE9 at 233, so that the range tests below
    // hold.
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // bytes must not be empty, which PathText's loop condition ensures.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return std::pair{char32_t{lead}, std::size_t{1}};
    std::size_t length = 0;
    unsigned char low = 0x80; // the range the second byte must fall in
    unsigned char high = 0xBF;
    char32_t code = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        // After 0xE0 a second byte below 0xA0 would make an overlong form; after 0xED one above
        // 0x9F would encode a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return std::nullopt;
    }
    if (bytes.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return std::nullopt;
        // Each continuation byte adds six bits: 0xC3 0xA9 starts with code 3, and 3 << 6 | 0x29
        // gives 0xE9.
        code = (code << 6) | (next & 0x3F);
    }
    return std::pair{code, length};
}

void AppendUtf8(std::string& bytes, char32_t code)
{
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xE0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (code >> 18));
        bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The one name in folder that Qt's own decoding spells as shown; nothing when none or several do.
std::optional<std::string> NameShownAs(fileio::FileSystem& files, const std::string& folder, const QString& shown)
{
    const std::optional<std::vector<std::string>> names = files.NamesIn(folder);
    if (!names)
        return std::nullopt;
    std::optional<std::string> found;
    for (const std::string& name : *names) {
        if (QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) != shown)
            continue;
        // A second match leaves no way to tell which file was meant, so neither is taken.
        if (found)
            return std::nullopt;
        found = name;
    }
    return found;
}

} // namespace

QString PathText(std::string_view path)
{
    QString text;
    text.reserve(static_cast<qsizetype>(path.size()));
    while (!path.empty()) {
        const auto character = CharacterAt(path);
        if (!character) {
            text += QChar(static_cast<char16_t>(kByteSurrogates + static_cast<unsigned char>(path.front())));
            // Only one byte is skipped, so a valid character after a broken lead byte is still
            // found: 0xC3 'a' gives U+DCC3 and then 'a'.
            path.remove_prefix(1);
            continue;
        }
        const char32_t code = character->first;
        text += QString::fromUcs4(&code, 1);
        path.remove_prefix(character->second);
    }
    return text;
}

std::string PathOfText(const QString& text)
{
    std::string path;
    path.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A proper pair is joined first; otherwise its low half could pass for an escaped byte in
        // the next branch.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            AppendUtf8(path, QChar::surrogateToUcs4(unit, text[++i].unicode()));
        } else if (unit >= kByteSurrogates + 0x80 && unit <= kByteSurrogates + 0xFF) {
            path += static_cast<char>(unit - kByteSurrogates);
        } else {
            // A lone surrogate outside the byte range has no UTF-8 form, so U+FFFD is written for
            // it.
            AppendUtf8(path, QChar::isSurrogate(unit) ? kReplacement : char32_t{unit});
        }
    }
    return path;
}

std::string LocalPathOf(const QUrl& url)
{
    // The path is taken still percent-encoded, so that %E9 becomes the byte 0xE9 here without
    // passing through text.
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QString host = url.host();
    return (host.isEmpty() ? std::string() : "//" + host.toStdString()) + path.toStdString();
}

std::string ChosenPath(fileio::FileSystem& files, const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    std::string path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // For "/a/b" the parts are "", "a" and "b", and their folders "", "/" and "/a". As path
        // already holds the names found so far, a later part is looked up in the real folder.
        const std::string folder = i == 0 ? std::string() : path.empty() ? std::string("/") : path;
        std::optional<std::string> name;
        if (part.contains(QChar(kReplacement)))
            name = NameShownAs(files, folder, part);
        if (i > 0)
            path += '/';
        path += name ? *name : PathOfText(part);
    }
    return path;
}

} // namespace platform
