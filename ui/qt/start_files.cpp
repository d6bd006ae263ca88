#include "start_files.h"

#include "Unit1.h"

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
    StartFiles files;
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            continue;
        QString& field = types.mimeTypeForFile(argument).inherits(kPatchType) ? files.patch : files.target;
        if (field.isEmpty())
            field = argument;
    }
    return files;
}

void ShowStartFiles(TForm1& window, const StartFiles& files)
{
    if (!files.target.isEmpty())
        window.ComboBox1->setEditText(files.target);
    if (!files.patch.isEmpty())
        window.ComboBox2->setEditText(files.patch);
    window.PageControl1->setCurrentIndex(0);
}
