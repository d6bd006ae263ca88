// The main window in Qt: two tab pages (apply a patch, make a patch), a status bar of three panels
// and the Language, Options and About menus, built from the application layer's tables. What the
// window does is app::MainWindow's; this class only draws it and hands its events on.
#pragma once

#include "app/main_window.h"
#include "app/window_view.h"
#include "ui/qt/platform/file_dialog.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QTranslator;
class QWidget;

class TForm1 : public QMainWindow, private app::WindowView {
    Q_OBJECT

public:
    // settingsFileName is read by FormCreate, here, and written by FormDestroy, at destruction.
    TForm1(fileio::FileSystem& files, std::string settingsFileName, QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    void SetThaiTexts() { presenter_.SetThaiTexts(); }
    void SetEnglishTexts() { presenter_.SetEnglishTexts(); }
    QString ReadyText();
    void ShowStartFiles(const app::StartFiles& files) { presenter_.ShowStartFiles(files); }
    void UpdateHistory(app::PathField field, const std::string& path) { presenter_.UpdateHistory(field, path); }

    QMenuBar* MainMenu1;
    QMenu* Language1;
    QAction* English1;
    QAction* Thai1;
    QMenu* Options1;
    QAction* Compactpatch1; // checked: Create patch writes the smallest patch
    QAction* Addpatch1;     // one more patch after those in the patch field
    QAction* Patchlist1;    // the patch field's patches, in order
    QMenu* About1;
    QAction* Torvex1;
    QStatusBar* StatusBar1;
    platform::FileDialog OpenDialog1;
    platform::FileDialog OpenDialog2;
    platform::FileDialog SaveDialog1;
    platform::FileDialog SaveDialog2; // the result of Apply patch as a new file
    QFrame* Bevel1;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QGroupBox* GroupBox1;
    QToolButton* SpeedButton1;
    QComboBox* ComboBox1;
    QGroupBox* GroupBox2;
    QToolButton* SpeedButton2;
    QComboBox* ComboBox2;
    QPushButton* BitBtn1;
    QGroupBox* GroupBox6;
    QCheckBox* CheckBox1;
    QWidget* TabSheet2;
    QGroupBox* GroupBox3;
    QToolButton* SpeedButton3;
    QComboBox* ComboBox3;
    QGroupBox* GroupBox4;
    QToolButton* SpeedButton4;
    QComboBox* ComboBox4;
    QGroupBox* GroupBox5;
    QToolButton* SpeedButton5;
    QComboBox* ComboBox5;
    QPushButton* BitBtn2;

    QLabel* StatusPanel(int index) const; // the status bar's panels, from 0
    bool CommandRunning() const { return presenter_.CommandRunning(); }

public slots:
    void FormCreate() { presenter_.FormCreate(); }
    void FormDestroy() { presenter_.FormDestroy(); }
    void SpeedButton1Click() { presenter_.SpeedButton1Click(); }
    void SpeedButton2Click() { presenter_.SpeedButton2Click(); }
    void SpeedButton3Click() { presenter_.SpeedButton3Click(); }
    void SpeedButton4Click() { presenter_.SpeedButton4Click(); }
    void SpeedButton5Click() { presenter_.SpeedButton5Click(); }
    void English1Click() { presenter_.English1Click(); }
    void Thai1Click() { presenter_.Thai1Click(); }
    void Compactpatch1Click() { presenter_.Compactpatch1Click(); }
    void Addpatch1Click() { presenter_.Addpatch1Click(); }
    void Patchlist1Click() { presenter_.Patchlist1Click(); }
    void Torvex1Click() { presenter_.Torvex1Click(); }
    void BitBtn1Click() { presenter_.BitBtn1Click(); }
    void BitBtn2Click() { presenter_.BitBtn2Click(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenu();
    void CreateStatusBar();
    void CreatePages();
    QComboBox* PathComboBox(app::PathField field) const;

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
    platform::FileDialog& DialogFor(const app::FileDialogRequest& request);
    void ShowMessage(std::string_view text, app::MessageIcon icon) override;
    bool AskYesNo(std::string_view text) override;
    Language SystemLanguage() const override;
    void UseToolkitLanguage(Language language) override;
    void ShowError(std::string_view text) override;
    void ShowAboutBox() override;
    std::string DocumentsFolder() const override;
    void CloseWindow() override;

    fileio::FileSystem& files_;
    app::MainWindow presenter_;
    std::array<QAction*, app::kMenuItems.size()> menuItems_{}; // in the order of app::MenuItem
    std::array<QLabel*, 3> statusPanels_{};
    std::unique_ptr<QTranslator> toolkitTexts_; // Qt's own, while the window speaks Thai
};

extern TForm1* Form1;
