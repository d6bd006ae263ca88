// Torvex2's entry point: the application object, the main window (with the files it was started
// with), the About box, the loop.
#include "app/start_arguments.h"
#include "app/window_controls.h"
#include "engine/io/ending_signals.h"
#include "engine/io/file_system.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/platform/application.h"
#include "ui/qt/platform/settings_location.h"
#include "ui/qt/start_files.h"

#include <QIcon>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Asked for help or the version, it answers on the terminal instead of opening the window.
    if (const auto answer = app::StartAnswer(std::vector<std::string>(argv + 1, argv + argc), TORVEX2_VERSION)) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Past a file-size limit a write then fails and is reported, instead of the signal ending the
    // program without a word and leaving a half-made file behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // Ended by the desktop or a terminal, the window leaves no half-made backup or patch behind.
    fileio::RemoveTemporaryFilesOnSignals();
    platform::Application application(argc, argv);
    try {
        const std::string_view title = app::CaptionOf(app::Control::Form1, Language::English);
        platform::Application::SetTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
        QIcon icon;
        for (const int size : {16, 32, 48, 64, 128, 256})
            icon.addFile(QStringLiteral(":/icons/torvex2-%1.png").arg(size));
        QApplication::setWindowIcon(icon);
        fileio::FileSystem& files = fileio::PlatformFileSystem();
        TForm1 form1(files, platform::SettingsFilePath(files, platform::ProgramPath(files)));
        Form1 = &form1;
        // argv itself, which QApplication has left without its own options: its arguments are
        // decoded, and a name that is not UTF-8 would name another file.
        form1.ShowStartFiles(StartFilesFromArguments(files, std::vector<std::string>(argv + 1, argv + argc)));
        TForm2 form2;
        Form2 = &form2;
        form1.show();
        application.exec();
        Form2 = nullptr;
    } catch (const std::exception& error) {
        platform::Application::ShowException(error);
    }
    Form1 = nullptr;
    Form2 = nullptr;
    return 0;
}
