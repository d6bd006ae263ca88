// File names that are not UTF-8, as a Linux file system may hold them, through the window: from
// the command line, the dialogs, a drop and the settings file to the engine and back.
#include "tests/support/both_readers.h"
#include "tests/support/test_support.h"
#include "tests/ui/window_fixture.h"
#include "ui/qt/platform/path_text.h"
#include "ui/qt/start_files.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <string>
#include <vector>

namespace {

using platform::PathOfText;
using platform::PathText;

// "PATCH", one record writing "AB" at offset 4, "EOF".
const std::string kPatch = std::string("PATCH") + std::string("\0\0\4\0\2", 5) + "AB" + "EOF";
const std::string kTarget = "0123456789";
const std::string kPatched = "0123AB6789";

std::vector<std::string> Paths(const QComboBox* comboBox)
{
    std::vector<std::string> paths;
    for (int i = 0; i < comboBox->count(); ++i)
        paths.push_back(PathOfText(comboBox->itemText(i)));
    return paths;
}

// What a file manager delivers when the file is dropped on the field's frame: its URL, encoded.
void DropFile(QWidget& target, const std::string& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromEncoded(QByteArray("file://") + QByteArray(path.data(), path.size()).toPercentEncoding("/"))});
    const QPoint point = target.rect().center();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

class WindowByteNamesTest : public QObject {
    Q_OBJECT

private slots:
    void AStartFileIsPatchedAndItsNameKeptInTheSettingsFile()
    {
        WindowFixture fixture;
        const std::string folder = fixture.folder.path().toStdString();
        const std::string target = folder + "/\xff\xfe.bin";
        const std::string patch = folder + "/fix \xe9.ips";
        testsupport::WriteFile(target, kTarget);
        testsupport::WriteFile(patch, kPatch);
        TForm1& window = fixture.Open();
        window.ShowStartFiles(StartFilesFromArguments(testsupport::Files(), {target, patch}));
        QCOMPARE(PathOfText(window.ComboBox1->currentText()), target);
        window.BitBtn1->click();
        QCOMPARE(fixture.messages, QStringList{"Patching done."});
        QCOMPARE(testsupport::ReadFile(target), kPatched);
        QCOMPARE(Paths(window.ComboBox1), std::vector{target});
        fixture.Close();

        const QByteArray settings = fixture.ReadSettings();
        QVERIFY(settings.contains(QByteArray("0=") + target.c_str() + '\n'));
        QVERIFY(settings.contains(QByteArray("0=") + patch.c_str() + '\n'));
        TForm1& again = fixture.Open();
        QCOMPARE(Paths(again.ComboBox1), std::vector{target});
        QCOMPARE(Paths(again.ComboBox2), std::vector{patch});
        // Picked from the list, the name still reaches the file.
        again.ComboBox1->setCurrentIndex(0);
        again.ComboBox2->setCurrentIndex(0);
        testsupport::WriteFile(target, kTarget);
        again.BitBtn1->click();
        QCOMPARE(fixture.messages, (QStringList{"Patching done.", "Patching done."}));
        QCOMPARE(testsupport::ReadFile(target), kPatched);
        fixture.Close();
        QCOMPARE(fixture.ReadSettings(), settings);
    }

    void StartFilesAreToldByTheirOwnBytes()
    {
        WindowFixture fixture;
        const std::string folder = fixture.folder.path().toStdString();
        const std::string patch = folder + "/patch \xff";
        const std::string target = folder + "/\xff.bin";
        testsupport::WriteFile(patch, kPatch);
        testsupport::WriteFile(target, kTarget);
        // The file Qt would open for the name that is not UTF-8 (U+FFFD in its place) is a patch.
        testsupport::WriteFile(folder + "/\xef\xbf\xbd.bin", kPatch);
        const app::StartFiles files = StartFilesFromArguments(testsupport::Files(), {target, patch});
        QCOMPARE(files.target, target);
        QCOMPARE(files.patch, patch);
    }

    void ADroppedFileAndDialogChoicesMakeAPatchUnderTheirNames()
    {
        WindowFixture fixture;
        const std::string folder = fixture.folder.path().toStdString();
        const std::string current = folder + "/now \x80.bin";
        const std::string original = folder + "/was \xc0\xaf.bin";
        const std::string patch = folder + "/made \xfe.ips";
        testsupport::WriteFile(current, kPatched);
        testsupport::WriteFile(original, kTarget);
        TForm1& window = fixture.Open();
        window.PageControl1->setCurrentIndex(1);
        DropFile(*window.GroupBox3, current);
        // Qt's own dialog lists the folder through its decoding, and so names the file it showed
        // with U+FFFD; a new name comes back as the field's own text spells it.
        platform::FileDialog::SetAnswerHook([&](const platform::FileDialog& dialog) {
            return dialog.kind() == platform::FileDialog::Kind::Open
                ? QString::fromUtf8(original.data(), static_cast<qsizetype>(original.size()))
                : PathText(patch);
        });
        window.SpeedButton4Click();
        window.SpeedButton5Click();
        QCOMPARE(PathOfText(window.ComboBox3->currentText()), current);
        QCOMPARE(PathOfText(window.ComboBox4->currentText()), original);
        window.BitBtn2->click();
        QCOMPARE(fixture.messages, QStringList{"Making done."});
        QCOMPARE(testsupport::ReadingFault(testsupport::ReadFile(patch), kTarget, kPatched), std::string());
        QCOMPARE(Paths(window.ComboBox5), std::vector{patch});
    }
};

QTEST_MAIN(WindowByteNamesTest)
#include "window_byte_names_test.moc"
