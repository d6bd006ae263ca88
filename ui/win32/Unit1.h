// The main window, natively in Win32: two tab pages (apply a patch, make a patch), a status bar
// of three panels and the Language, Options and About menus, built from the application layer's
// tables. What the window does is app::MainWindow's; this class only draws it and hands its
// events on. Its code is parted by job: Unit1.cpp the view's primitives, form1_controls.cpp the
// window classes and the controls, form1_layout.cpp places, fonts and theming for the DPI,
// form1_messages.cpp the window messages.
#pragma once

#include "app/main_window.h"
#include "app/window_view.h"
#include "ui/win32/platform/dpi_scale.h"
#include "ui/win32/platform/file_dialog.h"
#include "ui/win32/platform/gdi_handles.h"

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TForm1 : private app::WindowView {
public:
    // settingsFileName is read by FormCreate, when the window is made, and written by
    // FormDestroy, when it is destroyed.
    TForm1(fileio::FileSystem& files, std::string settingsFileName);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const { return window_; }
    // Puts the files the program was started with into the "Use IPS" page and shows that page.
    void ShowStartFiles(const app::StartFiles& files) { presenter_.ShowStartFiles(files); }

    void FormCreate() { presenter_.FormCreate(); }
    void FormDestroy() { presenter_.FormDestroy(); }
    void SetThaiTexts() { presenter_.SetThaiTexts(); }
    void SetEnglishTexts() { presenter_.SetEnglishTexts(); }

    HMENU MainMenu1 = nullptr;
    HMENU Language1 = nullptr;
    HMENU Options1 = nullptr;
    HMENU About1 = nullptr;
    HWND StatusBar1 = nullptr;
    FileDialog OpenDialog1;
    FileDialog OpenDialog2;
    FileDialog SaveDialog1;
    FileDialog SaveDialog2; // the result of Apply patch as a new file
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
        app::Rect at96;
    };

    // form1_messages.cpp
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandlePageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    void HandleCommand(int id);
    void DropFiles(HDROP drop);
    void TurnPage();

    // form1_controls.cpp
    static void RegisterClasses();
    void CreateMenu();
    void CreateControls();
    HWND NewControl(const wchar_t* windowClass, DWORD style, HWND parent, int id);
    HWND NewPage();

    // form1_layout.cpp: fonts, pictures and places for the monitor's DPI; again whenever it changes.
    void ApplyDpi();
    void PaintPageBackground(HWND page, HDC dc);
    void MakePageBrush();
    void FitStatusPanels();
    void FitDropDownWidth(HWND comboBox);
    void DrawMenuPicture(const DRAWITEMSTRUCT& item);
    // After a language switch: the controls' font for the language, and all drawn anew.
    void ShowLanguage();

    HWND PathComboBox(app::PathField field) const;

    void SpeedButton1Click() { presenter_.SpeedButton1Click(); }
    void SpeedButton2Click() { presenter_.SpeedButton2Click(); }
    void SpeedButton3Click() { presenter_.SpeedButton3Click(); }
    void SpeedButton4Click() { presenter_.SpeedButton4Click(); }
    void SpeedButton5Click() { presenter_.SpeedButton5Click(); }
    void English1Click() { presenter_.English1Click(); }
    void Thai1Click() { presenter_.Thai1Click(); }
    void Compactpatch1Click() { presenter_.Compactpatch1Click(); }
    void Torvex1Click() { presenter_.Torvex1Click(); }
    void BitBtn1Click() { presenter_.BitBtn1Click(); }
    void BitBtn2Click() { presenter_.BitBtn2Click(); }

    // The primitives the window's behaviour asks of the view.
    void SetCaption(app::Control control, std::string_view text) override;
    bool Checked(app::MenuItem item) const override;
    void SetChecked(app::MenuItem item, bool checked) override;
    bool BackupChecked() const override;
    void SetBackupChecked(bool checked) override;
    std::string PathText(app::PathField field) const override;
    void SetPathText(app::PathField field, std::string_view text) override;
    app::RecentList PathList(app::PathField field) const override;
    void SetPathList(app::PathField field, const app::RecentList& list) override;
    void ShowPage(app::Page page) override;
    app::Page ShownPage() const override;
    void SetStatusText(std::string_view text) override;
    void SetRunning(bool running) override;
    std::unique_ptr<ProgressPanel> NewProgressPanel() override;
    std::optional<std::string> AskFile(const app::FileDialogRequest& request) override;
    std::vector<std::string> AskFiles(const app::FileDialogRequest& request) override;
    app::Answer Ask(std::string_view question, bool mayCancel) override;
    FileDialog& DialogFor(app::Dialog dialog);
    void ShowMessage(std::string_view text, app::MessageIcon icon) override;
    bool AskYesNo(std::string_view text) override;
    Language SystemLanguage() const override;
    void UseToolkitLanguage(Language language) override;
    void ShowError(std::string_view text) override;
    void ShowAboutBox() override;
    std::string DocumentsFolder() const override;
    void CloseWindow() override;

    HWND window_ = nullptr;
    app::MainWindow presenter_;
    DpiScale scale_;
    std::vector<Place> windowPlaces_; // within the window's client area
    std::vector<Place> pagePlaces_;   // within a tab page
    Font font_;
    Font boldFont_;
    Font statusFont_;
    Brush pageBrush_; // the themed tab page's background, for the controls drawn on it
    std::vector<ImageList> buttonPictures_;
    std::array<ImageList, app::kMenuItems.size()> menuPictures_; // by app::MenuItem; none where it has none
    Language fontLanguage_ = Language::English; // the language the controls' font was made for
    Accelerators shortcuts_;
    HWND lastFocus_ = nullptr; // the control to give the focus back to when the window is active again
};
