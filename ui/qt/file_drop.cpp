#include "ui/qt/file_drop.h"

#include <QComboBox>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace {

// The path a drop would put into the field, if the drop is one we take.
std::optional<QString> DroppedFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls())
        return std::nullopt;
    const QUrl first = data->urls().constFirst();
    if (!first.isLocalFile())
        return std::nullopt;
    const QString path = first.toLocalFile();
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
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
    FileDropHandler(QWidget* owner, QComboBox* field) : QObject(owner), field_(field) {}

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
            if (const std::optional<QString> path = Decide(drop))
                field_->setEditText(*path);
            return true;
        }
        default:
            return false;
        }
    }

private:
    std::optional<QString> Decide(QDropEvent* event) const
    {
        const std::optional<Qt::DropAction> action = HarmlessAction(event);
        const std::optional<QString> path = DroppedFile(event->mimeData());
        if (!action || !path) {
            event->ignore();
            return std::nullopt;
        }
        event->setDropAction(*action);
        event->accept();
        return path;
    }

    QComboBox* field_;
};

void Watch(QWidget* widget, FileDropHandler* handler)
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(handler);
}

} // namespace

void AcceptFileDrops(QWidget* dropArea, QComboBox* field)
{
    auto* handler = new FileDropHandler(dropArea, field);
    Watch(dropArea, handler);
    if (field != dropArea)
        Watch(field, handler);
    if (QLineEdit* edit = field->lineEdit())
        Watch(edit, handler);
}
