#include "ui/qt/start_files.h"

#include "ui/qt/Unit1.h"
#include "app/start_arguments.h"

#include <QComboBox>
#include <QMimeDatabase>
#include <QTabWidget>

namespace {

// The type shared-mime-info gives "*.ips" and files that start with "PATCH".
const QString kPatchType = QStringLiteral("application/x-ips-patch");

} // namespace

StartFiles StartFilesFromArguments(const QStringList& arguments)
{
    const QMimeDatabase types;
    std::vector<std::string> paths;
    for (const QString& argument : arguments)
        paths.push_back(argument.toStdString());
    const app::StartFiles files = app::StartFilesFromArguments(paths, [&](const std::string& path) {
        return types.mimeTypeForFile(QString::fromStdString(path)).inherits(kPatchType);
    });
    return {QString::fromStdString(files.target), QString::fromStdString(files.patch)};
}

void ShowStartFiles(TForm1& window, const StartFiles& files)
{
    if (!files.target.isEmpty())
        window.ComboBox1->setEditText(files.target);
    if (!files.patch.isEmpty())
        window.ComboBox2->setEditText(files.patch);
    window.PageControl1->setCurrentIndex(0);
}
