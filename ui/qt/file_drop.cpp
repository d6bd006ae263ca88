#include "ui/qt/file_drop.h"

#include "ui/qt/platform/path_text.h"

#include <QComboBox>
#include <QDropEvent>
#include <QEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace {

// The local files a drag carries, in its order, up to the first thing that is not one.
std::vector<std::string> DroppedFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            break;
        paths.push_back(platform::LocalPathOf(url));
    }
    return paths;
}

// We only read the path, so the source must keep its file: a move the source would complete by
// deleting the original is never chosen.
std::optional<Qt::DropAction> HarmlessAction(const QDropEvent* event)
{
    const Qt::DropActions offered = event->possibleActions();
    if (offered.testFlag(Qt::CopyAction))
        return Qt::CopyAction;
    if (offered.testFlag(Qt::LinkAction))
        return Qt::LinkAction;
    return std::nullopt;
}

class FileDropHandler final : public QObject {
public:
    FileDropHandler(QWidget* owner, FileDropRule rule) : QObject(owner), rule_(std::move(rule)) {}

    // Every drag event on a watched widget ends here, so the line edit's own text drop never
    // inserts a dragged URL into the middle of a path.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            Decide(static_cast<QDropEvent*>(event));
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (const std::optional<std::vector<std::string>> paths = Decide(drop))
                rule_.drop(*paths);
            return true;
        }
        default:
            return false;
        }
    }

private:
    std::optional<std::vector<std::string>> Decide(QDropEvent* event) const
    {
        const std::optional<Qt::DropAction> action = HarmlessAction(event);
        std::vector<std::string> paths = DroppedFiles(event->mimeData());
        if (!action || paths.empty() || !rule_.takes(paths)) {
            event->ignore();
            return std::nullopt;
        }
        event->setDropAction(*action);
        event->accept();
        return paths;
    }

    FileDropRule rule_;
};

void Watch(QWidget* widget, FileDropHandler* handler)
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(handler);
}

} // namespace

void AcceptFileDrops(QWidget* dropArea, QComboBox* field, FileDropRule rule)
{
    auto* handler = new FileDropHandler(dropArea, std::move(rule));
    Watch(dropArea, handler);
    if (field == nullptr)
        return;
    if (field != dropArea)
        Watch(field, handler);
    if (QLineEdit* edit = field->lineEdit())
        Watch(edit, handler);
}
