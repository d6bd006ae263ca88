#include "ui/qt/start_files.h"

#include <QMimeDatabase>

#include <algorithm>
#include <iterator>

namespace {

// The types shared-mime-info gives patches by their names and first bytes.
const QString kPatchTypes[] = {QStringLiteral("application/x-ips-patch"), QStringLiteral("application/x-bps-patch"),
                               QStringLiteral("application/x-ups-patch")};

} // namespace

app::StartFiles StartFilesFromArguments(const QStringList& arguments)
{
    const QMimeDatabase types;
    std::vector<std::string> paths;
    for (const QString& argument : arguments)
        paths.push_back(argument.toStdString());
    return app::StartFilesFromArguments(paths, [&](const std::string& path) {
        const QMimeType type = types.mimeTypeForFile(QString::fromStdString(path));
        // A database that lacks a type (UPS, on many systems) leaves the name and first bytes.
        return std::any_of(std::begin(kPatchTypes), std::end(kPatchTypes),
                           [&](const QString& patchType) { return type.inherits(patchType); })
            || app::LooksLikePatch(fileio::CurrentFileSystem(), path);
    });
}
