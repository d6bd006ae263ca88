#include "ui/qt/start_files.h"

#include <QMimeDatabase>

namespace {

// The type shared-mime-info gives "*.ips" and files that start with "PATCH".
const QString kPatchType = QStringLiteral("application/x-ips-patch");

} // namespace

app::StartFiles StartFilesFromArguments(const QStringList& arguments)
{
    const QMimeDatabase types;
    std::vector<std::string> paths;
    for (const QString& argument : arguments)
        paths.push_back(argument.toStdString());
    return app::StartFilesFromArguments(paths, [&](const std::string& path) {
        return types.mimeTypeForFile(QString::fromStdString(path)).inherits(kPatchType);
    });
}
