// Shows the real windows on a display (Xvfb in CTest) and saves what a person would see: both
// pages in both languages, the Options menu open with its item checked in both languages, a
// file dropped on the first path field, several patches dropped on the patch field with their list
// and the questions Apply patch asks in both languages, an apply stopped while its button reads
// Cancel in both languages, the window as `torvex2 some.ips` opens it, and the About box, as PNG
// files in the folder given.
#include "ui/qt/Unit1.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/platform/application.h"
#include "ui/qt/platform/message_box.h"
#include "ui/qt/start_files.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

bool Save(QWidget& widget, const QString& path)
{
    QTest::qWait(50);
    if (widget.grab().save(path))
        return true;
    std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
    return false;
}

// Opens the menu and waits until it has stayed open a moment. With no window manager, an event
// still on its way from the previous menu (seen on a loaded machine) can close the new one again
// at once, so a menu that closed is opened once more.
bool OpenMenu(QMenuBar& bar, QMenu& menu)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        bar.setActiveAction(menu.menuAction());
        if (QTest::qWaitForWindowExposed(&menu)) {
            QTest::qWait(50);
            if (menu.isVisible())
                return true;
        }
        menu.hide();
    }
    return false;
}

// The window with its Options menu open: the menu is a window of its own, so the picture is
// taken from the screen.
bool SaveOptionsMenu(TForm1& window, const QString& path)
{
    if (!OpenMenu(*window.MainMenu1, *window.Options1)) {
        std::fprintf(stderr, "the Options menu did not open\n");
        return false;
    }
    const QRect area = window.frameGeometry().united(window.Options1->geometry());
    const bool saved = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(path);
    window.Options1->hide();
    if (!saved)
        std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
    return saved;
}

// What a file manager delivers when files are dropped on the field's frame.
bool DropFile(QWidget& target, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPoint point = target.rect().center();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

void WriteBytes(const QString& path, const std::string& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Runs action, which shows modal boxes one after another: each box, once it has been up a moment,
// is saved under the next of paths and closed as Escape would close it.
bool SaveBoxes(const std::function<void()>& action, QStringList paths)
{
    bool saved = true;
    QWidget* seen = nullptr;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box != seen) {
            seen = box; // drawn by the next tick
            return;
        }
        if (!box)
            return;
        if (!paths.isEmpty()) {
            const QString path = paths.takeFirst();
            if (!box->grab().save(path)) {
                std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
                saved = false;
            }
        }
        static_cast<QDialog*>(box)->reject();
        seen = nullptr;
    });
    timer.start(150);
    action();
    if (!paths.isEmpty()) {
        std::fprintf(stderr, "a box did not come: %s\n", qPrintable(paths.join(' ')));
        saved = false;
    }
    return saved;
}

// Several patches in the patch field and the boxes of Apply patch, in the language in effect.
bool SaveApplyBoxes(TForm1& window, const QTemporaryDir& files, const QString& language, const QDir& output)
{
    window.PageControl1->setCurrentIndex(0);
    const QStringList patches{files.filePath("hack.ips"), files.filePath("fix 1.bps"), files.filePath("fix 2.ups")};
    if (!DropFile(*window.GroupBox2, patches)) {
        std::fprintf(stderr, "the dropped patches were not taken\n");
        return false;
    }
    const auto shot = [&](const char* what) { return output.filePath(QStringLiteral("window-%1-%2.png").arg(language, what)); };
    bool saved = Save(window, shot("several-patches"));
    saved = SaveBoxes([&] { window.Patchlist1->trigger(); }, {shot("patch-list")}) && saved;

    window.ComboBox1->setEditText(files.filePath("game.smc"));
    window.ComboBox2->setEditText(files.filePath("hack.ips"));
    saved = SaveBoxes([&] { window.BitBtn1->click(); }, {shot("header-question")}) && saved;
    window.ComboBox1->setEditText(files.filePath("done.bin"));
    window.ComboBox2->setEditText(files.filePath("fix 2.ups"));
    return SaveBoxes([&] { window.BitBtn1->click(); }, {shot("turn-back-question"), shot("already-patched")}) && saved;
}

// Applies a patch of many records in window, saves the window while the run goes on, then
// clicks Cancel; true when the run told it was cancelled and the picture was saved.
bool SaveCancelState(TForm1& window, const QTemporaryDir& folder, const QString& path)
{
    const QString target = folder.filePath(QStringLiteral("cancelled.bin"));
    const QString patch = folder.filePath(QStringLiteral("cancelled.ips"));
    QFile(target).open(QIODevice::WriteOnly);
    QByteArray records("PATCH");
    for (int offset = 0; offset < 4096; ++offset)
        records += QByteArray::fromHex(QByteArray::number(offset, 16).rightJustified(6, '0') + "0001") + 'Z';
    QFile patchFile(patch);
    if (!patchFile.open(QIODevice::WriteOnly) || patchFile.write(records + "EOF") < 0)
        return false;
    patchFile.close();
    window.PageControl1->setCurrentIndex(0);
    window.ComboBox1->setEditText(target);
    window.ComboBox2->setEditText(patch);
    QString told;
    platform::SetMessageBoxHook([&](const QString&, const QString& text) { told = text; });
    bool saved = false;
    QTimer::singleShot(0, &window, [&] {
        saved = Save(window, path);
        window.BitBtn1->click();
    });
    window.BitBtn1->click();
    platform::SetMessageBoxHook(nullptr);
    window.ComboBox1->setEditText(QString());
    window.ComboBox2->setEditText(QString());
    if (!told.startsWith(QStringLiteral("Cancelled")) && !told.startsWith(QStringLiteral("ยกเลิก")))
        std::fprintf(stderr, "the run was not cancelled: %s\n", qPrintable(told));
    return saved && !told.isEmpty();
}

// Saves the next modal box to open, then closes it with No or OK (Escape); saved tells.
void SaveNextBox(const QString& path, bool& saved)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, path, &saved] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        saved = Save(*box, path);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll->start();
}

} // namespace

int main(int argc, char** argv)
{
    platform::Application application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral(".")))
        return 1;
    platform::Application::SetTitle(QStringLiteral("Torvex2"));
    const QTemporaryDir settings;
    TForm1 window(testsupport::Files(), settings.filePath(QStringLiteral("torvex2.ini")).toStdString());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    bool saved = true;
    for (const bool thai : {false, true}) {
        thai ? window.SetThaiTexts() : window.SetEnglishTexts();
        window.StatusPanel(2)->setText(QStringLiteral("1234567/16000000"));
        for (int page = 0; page < 2; ++page) {
            window.PageControl1->setCurrentIndex(page);
            const QString name = QStringLiteral("window-%1-page%2.png").arg(thai ? "thai" : "english").arg(page + 1);
            saved = Save(window, output.filePath(name)) && saved;
        }
        window.Compactpatch1->setChecked(true);
        const QString menu = QStringLiteral("window-%1-options-menu.png").arg(thai ? "thai" : "english");
        saved = SaveOptionsMenu(window, output.filePath(menu)) && saved;
        window.Compactpatch1->setChecked(false);
        const QString cancel = QStringLiteral("window-%1-cancel.png").arg(thai ? "thai" : "english");
        saved = SaveCancelState(window, settings, output.filePath(cancel)) && saved;
    }
    // The checksums of the file to patch, and the question before a typed patch name is written
    // over, in each language; a long path shows its file's name.
    const QString game = settings.filePath(QStringLiteral("a-folder-with-a-rather-long-name/game.bin"));
    QDir(settings.path()).mkpath(QStringLiteral("a-folder-with-a-rather-long-name"));
    QFile(game).open(QIODevice::WriteOnly);
    const QString old = settings.filePath(QStringLiteral("old.ips"));
    QFile(old).open(QIODevice::WriteOnly);
    for (const bool thai : {false, true}) {
        thai ? window.SetThaiTexts() : window.SetEnglishTexts();
        const QString language = thai ? QStringLiteral("thai") : QStringLiteral("english");
        window.PageControl1->setCurrentIndex(0);
        window.ShowStartFiles({game.toStdString(), ""});
        saved = Save(window, output.filePath(QStringLiteral("window-%1-long-path.png").arg(language))) && saved;
        bool boxSaved = false;
        SaveNextBox(output.filePath(QStringLiteral("window-%1-checksums.png").arg(language)), boxSaved);
        const QString checksums =
            QString::fromUtf8(app::CaptionOf(app::Control::Checksums1, thai ? Language::Thai : Language::English));
        for (QAction* action : window.Options1->actions())
            if (action->text() == checksums)
                action->trigger();
        saved = boxSaved && saved;
        window.PageControl1->setCurrentIndex(1);
        window.ComboBox5->setEditText(old);
        boxSaved = false;
        SaveNextBox(output.filePath(QStringLiteral("window-%1-replace-question.png").arg(language)), boxSaved);
        window.BitBtn2->click();
        saved = boxSaved && saved;
    }
    window.SetEnglishTexts();
    window.PageControl1->setCurrentIndex(0);
    window.ComboBox1->setEditText(QString());
    const QString dropped = settings.filePath(QStringLiteral("dropped game.bin"));
    QFile(dropped).open(QIODevice::WriteOnly);
    if (!DropFile(*window.GroupBox1, {dropped}) || window.ComboBox1->currentText() != dropped) {
        std::fprintf(stderr, "the dropped file did not reach the field\n");
        return 1;
    }
    saved = Save(window, output.filePath(QStringLiteral("window-file-dropped.png"))) && saved;

    WriteBytes(settings.filePath("hack.ips"), "PATCHEOF");
    WriteBytes(settings.filePath("fix 1.bps"), testsupport::BpsPatch("a", "b").targetRead("b").bytes());
    WriteBytes(settings.filePath("fix 2.ups"), testsupport::UpsPatch::Between("abc", "abd").bytes());
    WriteBytes(settings.filePath("game.smc"), std::string(1536, 'g'));
    WriteBytes(settings.filePath("done.bin"), "abd");
    for (const bool thai : {false, true}) {
        thai ? window.SetThaiTexts() : window.SetEnglishTexts();
        saved = SaveApplyBoxes(window, settings, thai ? "thai" : "english", output) && saved;
    }
    window.SetEnglishTexts();
    window.hide();

    // As started from a shell in the patch's folder, with a fresh settings file.
    const QTemporaryDir started;
    QFile(started.filePath(QStringLiteral("some.ips"))).open(QIODevice::WriteOnly);
    QDir::setCurrent(started.path());
    TForm1 opened(testsupport::Files(), started.filePath(QStringLiteral("torvex2.ini")).toStdString());
    opened.ShowStartFiles(StartFilesFromArguments(testsupport::Files(), {"some.ips"}));
    opened.show();
    if (!QTest::qWaitForWindowExposed(&opened) || opened.ComboBox2->currentText() != QStringLiteral("some.ips")) {
        std::fprintf(stderr, "the patch given at the start did not reach its field\n");
        return 1;
    }
    saved = Save(opened, output.filePath(QStringLiteral("window-opened-patch.png"))) && saved;
    opened.hide();

    TForm2 about;
    about.show();
    if (!QTest::qWaitForWindowExposed(&about))
        return 1;
    saved = Save(about, output.filePath(QStringLiteral("about-box.png"))) && saved;
    return saved ? 0 : 1;
}
