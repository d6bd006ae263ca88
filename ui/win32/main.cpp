// Torvex2's entry point on Windows: the main window (with the files it was started with), the
// About box, the loop.
#include "ui/win32/Unit1.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/platform/message_box.h"
#include "ui/win32/platform/message_pump.h"
#include "ui/win32/platform/settings_location.h"
#include "app/start_arguments.h"
#include "engine/io/file_system.h"
#include "ui/win32/platform/wide_text.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <exception>
#include <string>
#include <vector>

namespace {

// The arguments after the program's own name, UTF-8.
std::vector<std::string> Arguments()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 1; arguments && i < count; ++i)
        result.push_back(Narrowed(arguments[i]));
    LocalFree(arguments);
    return result;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int showCommand)
{
    // A window program has no console to answer on: help and the version come in a box.
    if (const auto answer = app::StartAnswer(Arguments(), TORVEX2_VERSION)) {
        MessageBoxW(nullptr, Widened(*answer).c_str(), L"Torvex2", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    try {
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES | ICC_BAR_CLASSES |
                                                                            ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        fileio::FileSystem& files = fileio::PlatformFileSystem();
        TForm1 form1(files, SettingsFilePath(files));
        form1.ShowStartFiles(app::StartFilesFromArguments(Arguments(), [&files](const std::string& path) {
            return app::LooksLikePatch(files, path);
        }));
        TForm2 form2;
        Form2 = &form2;
        ShowWindow(form1.Handle(), showCommand);
        SetFocus(form1.ComboBox1);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            HandOn(msg);
        Form2 = nullptr;
    } catch (const std::exception& error) {
        ShowError(nullptr, error.what());
    }
    Form2 = nullptr;
    return 0;
}
