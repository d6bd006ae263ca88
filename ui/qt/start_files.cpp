#include "ui/qt/start_files.h"

#include "engine/patch_format.h"
#include "ui/qt/platform/path_text.h"

#include <QMimeDatabase>

#include <algorithm>

app::StartFiles StartFilesFromArguments(fileio::FileSystem& files, const std::vector<std::string>& arguments)
{
    const QMimeDatabase types;
    return app::StartFilesFromArguments(arguments, [&](const std::string& path) {
        // Qt would open another file for a name that is not UTF-8, so such a file's type goes by
        // its name only here.
        const QString text = platform::PathText(path);
        const bool utf8 = text == QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
        const QMimeType type =
            types.mimeTypeForFile(text, utf8 ? QMimeDatabase::MatchDefault : QMimeDatabase::MatchExtension);
        // A database that lacks a type (UPS, on many systems) leaves the name and first bytes.
        return std::any_of(kPatchFormats.begin(), kPatchFormats.end(),
                           [&](const PatchFormatRow& row) {
                               return type.inherits(QString::fromLatin1(row.mimeType.data(),
                                                                        static_cast<qsizetype>(row.mimeType.size())));
                           })
            || app::LooksLikePatch(files, path);
    });
}
