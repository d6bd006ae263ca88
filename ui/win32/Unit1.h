// The main window, natively in Win32: two tab pages (apply a patch, make a patch), a status bar
// of three panels and the Language, Options and About menus. All of the interface's state lives
// in its controls; what the window does with it (settings, texts, commands) is the application
// layer's, which this window shows.
#pragma once

#include "app/command_flow.h"
#include "ui/win32/dpi_scale.h"
#include "ui/win32/file_dialog.h"
#include "ui/win32/gdi_handles.h"
#include "engine/language.h"
#include "app/path_field.h"
#include "app/ready_text.h"
#include "app/recent_files.h"
#include "app/start_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TForm1 : private app::CommandView {
public:
    // settingsFileName is read by FormCreate, when the window is made, and written by
    // FormDestroy, when it is destroyed.
    explicit TForm1(std::string settingsFileName);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const { return window_; }
    // Puts the files the program was started with into the "Use IPS" page and shows that page.
    void ShowStartFiles(const app::StartFiles& files);

    void FormCreate();
    void FormDestroy();
    void SetThaiTexts();
    void SetEnglishTexts();
    std::string ReadyText();

    HMENU MainMenu1 = nullptr;
    HMENU Language1 = nullptr;
    HMENU Options1 = nullptr;
    HMENU About1 = nullptr;
    HWND StatusBar1 = nullptr;
    FileDialog OpenDialog1;
    FileDialog OpenDialog2;
    FileDialog SaveDialog1;
    HWND Bevel1 = nullptr;
    HWND PageControl1 = nullptr;
    HWND TabSheet1 = nullptr;
    HWND GroupBox1 = nullptr;
    HWND SpeedButton1 = nullptr;
    HWND ComboBox1 = nullptr;
    HWND GroupBox2 = nullptr;
    HWND SpeedButton2 = nullptr;
    HWND ComboBox2 = nullptr;
    HWND BitBtn1 = nullptr;
    HWND GroupBox6 = nullptr;
    HWND CheckBox1 = nullptr;
    HWND TabSheet2 = nullptr;
    HWND GroupBox3 = nullptr;
    HWND SpeedButton3 = nullptr;
    HWND ComboBox3 = nullptr;
    HWND GroupBox4 = nullptr;
    HWND SpeedButton4 = nullptr;
    HWND ComboBox4 = nullptr;
    HWND GroupBox5 = nullptr;
    HWND SpeedButton5 = nullptr;
    HWND ComboBox5 = nullptr;
    HWND BitBtn2 = nullptr;

private:
    // A control's place and size within its parent, in pixels at 96 DPI.
    struct Place {
        HWND* control;
        RECT at96;
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandlePageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    void HandleCommand(int id);

    void CreateMenu();
    void CreateControls();
    HWND NewControl(const wchar_t* windowClass, DWORD style, HWND parent, int id);
    HWND NewPage();
    // Fonts, pictures and places for the monitor's DPI; again whenever it changes.
    void ApplyDpi();
    void PaintPageBackground(HWND page, HDC dc);
    void MakePageBrush();
    void ShowPage(int index);

    void SetTexts(Language language);
    Language CurrentLanguage() const override; // from the check mark of Thai1
    bool MenuChecked(int id) const;
    void SetMenuChecked(int id, bool checked);
    HWND PathComboBox(app::PathField field) const;
    void Browse(FileDialog& dialog, HWND field);
    void DropFiles(HDROP drop);
    app::RecentList Items(HWND comboBox) const;
    void SetItems(HWND comboBox, const app::RecentList& items);

    void SpeedButton1Click() { Browse(OpenDialog1, ComboBox1); }
    void SpeedButton2Click() { Browse(OpenDialog2, ComboBox2); }
    void SpeedButton3Click() { Browse(OpenDialog1, ComboBox3); }
    void SpeedButton4Click() { Browse(OpenDialog1, ComboBox4); }
    void SpeedButton5Click() { Browse(SaveDialog1, ComboBox5); }
    void English1Click() { SetEnglishTexts(); }
    void Thai1Click() { SetThaiTexts(); }
    void Torvex1Click();
    void BitBtn1Click();
    void BitBtn2Click();

    // What the command flow asks of the window.
    std::string PathText(app::PathField field) const override;
    app::CommandOptions Options() const override;
    void SetStatusText(std::string_view text) override;
    std::unique_ptr<ProgressPanel> NewProgressPanel() override;
    void ShowMessage(std::string_view text) override;
    void UpdateHistory(app::PathField field, const std::string& path) override;
    void CloseWindow() override;

    const std::string settingsFileName_;
    app::ReadyTextPicker readyTexts_;
    app::CommandFlow commands_{*this, readyTexts_};
    HWND window_ = nullptr;
    DpiScale scale_;
    std::vector<Place> windowPlaces_; // within the window's client area
    std::vector<Place> pagePlaces_;   // within a tab page
    Font font_;
    Font boldFont_;
    Font statusFont_;
    Brush pageBrush_; // the themed tab page's background, for the controls drawn on it
    std::array<ImageList, 4> buttonPictures_;
    std::array<Bitmap, 3> menuPictures_;
    Accelerators shortcuts_;
    HWND lastFocus_ = nullptr; // the control to give the focus back to when the window is active again
};
