// Paths between the file system, where a name is any bytes, and Qt, where it is a QString. Qt's
// own conversions turn bytes that are not UTF-8 into U+FFFD, after which the path names another
// file or none; these keep every byte, so that a field shows the name and hands it back intact.
#pragma once

#include "engine/io/file_system.h"

#include <QString>

#include <string>
#include <string_view>

class QUrl;

namespace platform {

// The path as text: its UTF-8 decoded, and each byte that is no part of a well-formed UTF-8
// character as the lone surrogate U+DC00 + byte. No UTF-8 text decodes to a lone surrogate, so
// each path has one text and the text one path; the byte is drawn as a replacement character.
QString PathText(std::string_view path);
// The path a text stands for: PathText undone, and any other text encoded in UTF-8.
std::string PathOfText(const QString& text);

// The local file a file: URL names, its percent-encoded bytes as they are (a host, when there is
// one, as "//host" before the path).
std::string LocalPathOf(const QUrl& url);

// The file a Qt widget that lists folders through Qt chose, named by text: a name whose bytes
// Qt turned into U+FFFD is looked up in its folder, where it is taken when exactly one name there
// reads so. Any other text names the path PathOfText gives.
std::string ChosenPath(fileio::FileSystem& files, const QString& text);

} // namespace platform
