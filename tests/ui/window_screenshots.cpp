// Shows the real windows on a display (Xvfb in CTest) and saves what a person would see: both
// pages in both languages and the About box, as PNG files in the folder given.
#include "Unit1.h"
#include "Unit2.h"
#include "platform/application.h"

#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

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
    TForm1 window(settings.filePath(QStringLiteral("torvex2.ini")));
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
    }
    TForm2 about;
    about.show();
    if (!QTest::qWaitForWindowExposed(&about))
        return 1;
    saved = Save(about, output.filePath(QStringLiteral("about-box.png"))) && saved;
    return saved ? 0 : 1;
}
