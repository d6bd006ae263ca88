// The main window: two tab pages (apply a patch, make a patch), a status bar of three panels
// and the Language, Options and About menus. All of the interface's state lives in its controls; what
// the window does with it (settings, texts, commands) is the application layer's, which this
// window shows.
#pragma once

#include "app/command_flow.h"
#include "engine/language.h"
#include "app/path_field.h"
#include "ui/qt/platform/file_dialog.h"
#include "app/ready_text.h"

#include <QMainWindow>

#include <memory>
#include <string>
#include <string_view>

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
class QWidget;

class TForm1 : public QMainWindow, private app::CommandView {
    Q_OBJECT

public:
    // settingsFileName is read by FormCreate, here, and written by FormDestroy, at destruction.
    explicit TForm1(QString settingsFileName, QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    void SetThaiTexts();
    void SetEnglishTexts();
    QString ReadyText();
    // Records usedPath, the path a successful command was given from comboBox, in its list.
    void UpdateHistory(QComboBox* comboBox, const QString& usedPath);

    QMenuBar* MainMenu1;
    QMenu* Language1;
    QAction* English1;
    QAction* Thai1;
    QMenu* Options1;
    QAction* Compactpatch1; // checked: Create patch writes the smallest patch
    QMenu* About1;
    QAction* Torvex1;
    QStatusBar* StatusBar1;
    platform::FileDialog OpenDialog1;
    platform::FileDialog OpenDialog2;
    platform::FileDialog SaveDialog1;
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
    bool CommandRunning() const { return commands_.Running(); }

public slots:
    void FormCreate();
    void FormDestroy();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void English1Click();
    void Thai1Click();
    void Torvex1Click();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenu();
    void CreateStatusBar();
    void CreatePages();
    void SetTexts(Language language);
    Language CurrentLanguage() const override; // from the check mark of Thai1
    QComboBox* PathComboBox(app::PathField field) const;
    // A confirmed dialog replaces the field's whole text with the chosen path; Cancel changes nothing.
    void Browse(platform::FileDialog& dialog, QComboBox* field);

    // What the command flow asks of the window.
    std::string PathText(app::PathField field) const override;
    app::CommandOptions Options() const override;
    void SetStatusText(std::string_view text) override;
    std::unique_ptr<ProgressPanel> NewProgressPanel() override;
    void ShowMessage(std::string_view text) override;
    void UpdateHistory(app::PathField field, const std::string& path) override;
    void CloseWindow() override;

    const QString settingsFileName_;
    app::ReadyTextPicker readyTexts_;
    app::CommandFlow commands_{*this, readyTexts_};
    QLabel* statusPanels_[3];
};

extern TForm1* Form1;
