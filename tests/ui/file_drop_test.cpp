/*
 * Sends hand-made drag and drop events to a group box with an editable combo box in it, and checks
 * what AcceptFileDrops takes, refuses and puts into the field. A fresh folder and fresh widgets
 * are made before each data row and dropped after it. Payload describes what is dragged, Carrying
 * turns it into mime data, and the tests compare the field's text with the dropped path or with
 * the text typed before. One test varies the data and the widget under the pointer, the other the
 * actions the source offers.
 */
#include "ui/qt/file_drop.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

// Stands in the field before a drop, so a refused one shows as this text left unchanged.
const QString kTyped = QStringLiteral("typed by hand");
const QStringList kRecent{QStringLiteral("/recent/one.ips"), QStringLiteral("/recent/two.ips")};

// What a drag carries; paths of the form "@name" are made absolute inside the fixture's folder.
struct Payload {
    // These become file URLs, otherUrls are parsed as written, and text goes in as plain text.
    QStringList localPaths;
    QStringList otherUrls;
    QString text;
};

} // namespace

// Lets QtTest store a Payload in a data column. The macro has to stand outside any namespace,
// which is why the unnamed one is closed before it.
Q_DECLARE_METATYPE(Payload)

class FileDropTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void takesLocalFilesOnly_data();
    void takesLocalFilesOnly();
    void neverLetsTheSourceMoveTheFile_data();
    void neverLetsTheSourceMoveTheFile();

private:
    QString InFolder(const QString& name) const { return folder_->filePath(name); }
    std::unique_ptr<QMimeData> Carrying(const Payload& payload) const;
    // lineEdit() is null unless the combo box is editable, so this list needs init to have run.
    std::vector<QWidget*> Surfaces() const { return {box_.get(), field_, field_->lineEdit()}; }
    void CheckListUntouched() const;

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QGroupBox> box_;
    // Owned by box_ as its Qt child, so it is never deleted here and is valid only while box_
    // lives.
    QComboBox* field_ = nullptr;
};

void FileDropTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // The first name has Thai letters, a space, # and %, which must be escaped in a URL;
    // unescaped, the # would start a fragment and cut the path short.
    for (const QString& name : {QStringLiteral("แพตช์ 1 #%.ips"), QStringLiteral("game.bin")}) {
        QFile file(InFolder(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    box_ = std::make_unique<QGroupBox>();
    field_ = new QComboBox(box_.get());
    // The order matters: setEditText does nothing until the combo box is editable, and adding
    // items to an empty one selects the first, which would overwrite the typed text.
    field_->setEditable(true);
    field_->addItems(kRecent);
    field_->setEditText(kTyped);
    // The window's rule stands in the application layer; here every local file is taken.
    AcceptFileDrops(box_.get(), field_,
                    {[](const std::vector<std::string>&) { return true; },
                     [this](const std::vector<std::string>& paths) { field_->setEditText(QString::fromStdString(paths.front())); }});
}

void FileDropTest::cleanup()
{
    // Deletes field_ too, and with it the widgets whose drop handler refers to this object.
    box_.reset();
    folder_.reset();
}

std::unique_ptr<QMimeData> FileDropTest::Carrying(const Payload& payload) const
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : payload.localPaths)
        urls.append(QUrl::fromLocalFile(path.startsWith('@') ? InFolder(path.mid(1)) : path));
    for (const QString& url : payload.otherUrls)
        urls.append(QUrl(url));
    // A format is set only when there is something to put in it, so Payload{} gives mime data with
    // no formats at all.
    if (!urls.isEmpty())
        data->setUrls(urls);
    if (!payload.text.isEmpty())
        data->setText(payload.text);
    return data;
}

void FileDropTest::CheckListUntouched() const
{
    // A drop may change the edit text but not the list: an added, lost or reordered entry fails
    // here.
    QCOMPARE(field_->count(), kRecent.size());
    for (int i = 0; i < kRecent.size(); ++i)
        QCOMPARE(field_->itemText(i), kRecent.at(i));
}

void FileDropTest::takesLocalFilesOnly_data()
{
    QTest::addColumn<Payload>("payload");
    QTest::addColumn<QString>("expected"); // "@name" in the fixture's folder; empty: refused

    const QString thai = QStringLiteral("@แพตช์ 1 #%.ips");
    QTest::newRow("one file, name needing escapes") << Payload{{thai}, {}, {}} << thai;
    // Both files are in the folder, but only the first path may reach the field, so game.bin is
    // expected and the Thai name is not.
    QTest::newRow("several files: the first") << Payload{{"@game.bin", thai}, {}, {}} << "@game.bin";
    QTest::newRow("a URL with text beside it") << Payload{{"@game.bin"}, {}, "game.bin"} << "@game.bin";
    QTest::newRow("web address") << Payload{{}, {"http://example.org/a.ips"}, {}} << QString();
    QTest::newRow("path as plain text") << Payload{{}, {}, "/etc/hostname"} << QString();
    QTest::newRow("nothing we know") << Payload{} << QString();
}

// The group box, the combo box and its line edit must all behave alike, or a drop lands or not
// depending on the pixel the user lets go over.
void FileDropTest::takesLocalFilesOnly()
{
    QFETCH(Payload, payload);
    QFETCH(QString, expected);
    const bool taken = !expected.isEmpty();
    const QString path = expected.startsWith('@') ? InFolder(expected.mid(1)) : expected;

    for (QWidget* surface : Surfaces()) {
        // Reset for each widget; otherwise the path left by the previous drop would hide one that
        // did nothing.
        field_->setEditText(kTyped);
        // The events keep only a bare pointer to the mime data, so it must live until the drop has
        // been handled.
        const auto data = Carrying(payload);
        const QPoint at(2, 2);

        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &enter);
        QVERIFY2(enter.isAccepted() == taken, qPrintable(surface->metaObject()->className()));

        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
        QVERIFY2(move.isAccepted() == taken, qPrintable(surface->metaObject()->className()));

        // Sent even when the enter event was refused, so the drop handler has to refuse by itself
        // as well.
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &drop);
        QVERIFY2(drop.isAccepted() == taken, qPrintable(surface->metaObject()->className()));
        QCOMPARE(field_->currentText(), taken ? path : kTyped);
        CheckListUntouched();
    }
}

void FileDropTest::neverLetsTheSourceMoveTheFile_data()
{
    QTest::addColumn<Qt::DropActions>("offered");
    QTest::addColumn<Qt::KeyboardModifiers>("held"); // Shift makes the platform propose a move
    QTest::addColumn<Qt::DropAction>("chosen");      // IgnoreAction: refused

    // Shift makes a move the proposed action, yet the copy must be chosen: after a move the source
    // may delete its file.
    QTest::newRow("move proposed, copy offered")
        << Qt::DropActions(Qt::CopyAction | Qt::MoveAction) << Qt::KeyboardModifiers(Qt::ShiftModifier)
        << Qt::CopyAction;
    QTest::newRow("link only") << Qt::DropActions(Qt::LinkAction) << Qt::KeyboardModifiers() << Qt::LinkAction;
    QTest::newRow("move only") << Qt::DropActions(Qt::MoveAction) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << Qt::IgnoreAction;
}

void FileDropTest::neverLetsTheSourceMoveTheFile()
{
    QFETCH(Qt::DropActions, offered);
    QFETCH(Qt::KeyboardModifiers, held);
    QFETCH(Qt::DropAction, chosen);
    const bool taken = chosen != Qt::IgnoreAction;
    const auto data = Carrying(Payload{{"@game.bin"}, {}, {}});

    QDragEnterEvent enter(QPoint(2, 2), offered, data.get(), Qt::LeftButton, held);
    QApplication::sendEvent(field_->lineEdit(), &enter);
    QCOMPARE(enter.isAccepted(), taken);

    QDropEvent drop(QPointF(2, 2), offered, data.get(), Qt::LeftButton, held);
    QApplication::sendEvent(field_->lineEdit(), &drop);
    QCOMPARE(drop.isAccepted(), taken);
    // The drop action is what the source is told was done with its file, so it has a meaning only
    // for an accepted drop.
    if (taken)
        QCOMPARE(drop.dropAction(), chosen);
    QCOMPARE(field_->currentText(), taken ? InFolder("game.bin") : kTyped);
}

QTEST_MAIN(FileDropTest)
#include "file_drop_test.moc"
