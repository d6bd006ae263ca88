#include "ui/qt/Unit1.h"

#include "ui/qt/Unit2.h"
#include "ui/qt/file_drop.h"
#include "app/patch_commands.h"
#include "ui/qt/platform/message_box.h"
#include "ui/qt/platform/status_panel_progress.h"
#include "app/recent_files.h"
#include "app/settings.h"
#include "ui/qt/window_font.h"
#include "ui/qt/window_style.h"
#include "app/window_texts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <array>
#include <ctime>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

const QStringList kAllFiles{QStringLiteral("All files (*)")};
const QStringList kPatchFiles{QStringLiteral("IPS patch files (*.ips)"), QStringLiteral("All files (*)")};

// The combo box of each path field, in the order of app::PathField.
constexpr std::array<QComboBox* TForm1::*, app::kPathFieldCount> kPathComboBoxes{
    &TForm1::ComboBox1, &TForm1::ComboBox2, &TForm1::ComboBox3, &TForm1::ComboBox4, &TForm1::ComboBox5,
};

constexpr int kClientWidth = 300;
constexpr int kClientHeight = 227;
constexpr int kStatusBarHeight = 19;

QGroupBox* NewGroupBox(QWidget* page, int top)
{
    auto* groupBox = new QGroupBox(page);
    groupBox->setGeometry(0, top, 281, 41);
    groupBox->setStyleSheet(GroupBoxStyleSheet());
    return groupBox;
}

QComboBox* NewPathField(QGroupBox* groupBox)
{
    auto* comboBox = new QComboBox(groupBox);
    comboBox->setEditable(true);
    // The list is the recent-file list and changes only through UpdateHistory; the text goes to
    // the engine exactly as typed, so nothing may complete or insert on its own.
    comboBox->setInsertPolicy(QComboBox::NoInsert);
    comboBox->setCompleter(nullptr);
    comboBox->setGeometry(8, 16, 241, 22);
    AcceptFileDrops(groupBox, comboBox);
    return comboBox;
}

QToolButton* NewSpeedButton(QGroupBox* groupBox, const char* picture)
{
    auto* button = new QToolButton(groupBox);
    button->setIcon(QIcon(QString::fromLatin1(picture)));
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(252, 16, 23, 22);
    return button;
}

QPushButton* NewCommandButton(QWidget* page, const char* picture)
{
    auto* button = new QPushButton(page);
    button->setIcon(QIcon(QString::fromLatin1(picture)));
    button->setIconSize(QSize(16, 16));
    button->setAutoDefault(false);
    button->setDefault(false);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setGeometry(168, 144, 107, 25);
    return button;
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList ToQt(const app::RecentList& list)
{
    QStringList items;
    for (const std::string& entry : list)
        items.append(QString::fromStdString(entry));
    return items;
}

app::RecentList Items(const QComboBox& comboBox)
{
    app::RecentList items;
    for (int i = 0; i < comboBox.count(); ++i)
        items.push_back(comboBox.itemText(i).toStdString());
    return items;
}

// Replaces a combo box's list and leaves its edit text as it was.
void SetItems(QComboBox& comboBox, const app::RecentList& items)
{
    const QString text = comboBox.currentText();
    comboBox.clear();
    comboBox.addItems(ToQt(items));
    comboBox.setCurrentIndex(-1);
    comboBox.setEditText(text);
}

} // namespace

TForm1::TForm1(QString settingsFileName, QWidget* parent)
    : QMainWindow(parent),
      OpenDialog1(platform::FileDialog::Kind::Open, kAllFiles),
      OpenDialog2(platform::FileDialog::Kind::Open, kPatchFiles),
      SaveDialog1(platform::FileDialog::Kind::Save, kPatchFiles),
      settingsFileName_(std::move(settingsFileName))
{
    setWindowTitle(QStringLiteral("Torvex2"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    CreateMenu();
    CreateStatusBar();
    CreatePages();
    setFixedSize(kClientWidth, MainMenu1->sizeHint().height() + kClientHeight);
    move(314, 224);
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::CreateMenu()
{
    MainMenu1 = menuBar();
    Language1 = MainMenu1->addMenu(QStringLiteral("&Language"));
    English1 = Language1->addAction(QIcon(QStringLiteral(":/pictures/letter_e.xpm")), QStringLiteral("&English"));
    English1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    English1->setCheckable(true);
    Thai1 = Language1->addAction(QIcon(QStringLiteral(":/pictures/letter_ko_kai.xpm")), QStringLiteral("&Thai"));
    Thai1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    Thai1->setCheckable(true);
    Options1 = MainMenu1->addMenu(QStringLiteral("&Options"));
    Compactpatch1 = Options1->addAction(QStringLiteral("&Compact patch"));
    Compactpatch1->setCheckable(true);
    About1 = MainMenu1->addMenu(QStringLiteral("&About"));
    Torvex1 = About1->addAction(QIcon(QStringLiteral(":/pictures/about.xpm")), QStringLiteral("&Torvex2"));
    connect(English1, &QAction::triggered, this, &TForm1::English1Click);
    connect(Thai1, &QAction::triggered, this, &TForm1::Thai1Click);
    connect(Torvex1, &QAction::triggered, this, &TForm1::Torvex1Click);
}

void TForm1::CreateStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(kStatusBarHeight);
    const int widths[] = {50, 100, 0};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        if (widths[i] > 0)
            panel->setFixedWidth(widths[i]);
        StatusBar1->addWidget(panel, widths[i] > 0 ? 0 : 1);
        statusPanels_[i] = panel;
    }
    statusPanels_[0]->setText(QStringLiteral("Status:"));
    statusPanels_[1]->setText(QStringLiteral("Ready"));
}

void TForm1::CreatePages()
{
    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
    setCentralWidget(client);

    // Only the top edge shows: a sunken line under the menu bar.
    Bevel1 = new QFrame(client);
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(0, 0, 297, 2);

    PageControl1 = new QTabWidget(client);
    PageControl1->setGeometry(4, 6, 293, 197);
    PageControl1->tabBar()->setStyle(CompactTabStyle());

    TabSheet1 = new QWidget;
    GroupBox1 = NewGroupBox(TabSheet1, 0);
    ComboBox1 = NewPathField(GroupBox1);
    SpeedButton1 = NewSpeedButton(GroupBox1, ":/pictures/open_folder.xpm");
    GroupBox2 = NewGroupBox(TabSheet1, 48);
    ComboBox2 = NewPathField(GroupBox2);
    SpeedButton2 = NewSpeedButton(GroupBox2, ":/pictures/open_folder.xpm");
    BitBtn1 = NewCommandButton(TabSheet1, ":/pictures/triangle_right.xpm");
    GroupBox6 = NewGroupBox(TabSheet1, 96);
    CheckBox1 = new QCheckBox(GroupBox6);
    CheckBox1->setGeometry(8, 16, 113, 17);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, BitBtn1);
    setTabOrder(BitBtn1, CheckBox1);

    TabSheet2 = new QWidget;
    GroupBox3 = NewGroupBox(TabSheet2, 0);
    ComboBox3 = NewPathField(GroupBox3);
    SpeedButton3 = NewSpeedButton(GroupBox3, ":/pictures/open_folder.xpm");
    GroupBox4 = NewGroupBox(TabSheet2, 48);
    ComboBox4 = NewPathField(GroupBox4);
    SpeedButton4 = NewSpeedButton(GroupBox4, ":/pictures/open_folder.xpm");
    GroupBox5 = NewGroupBox(TabSheet2, 96);
    ComboBox5 = NewPathField(GroupBox5);
    SpeedButton5 = NewSpeedButton(GroupBox5, ":/pictures/floppy_disk.xpm");
    BitBtn2 = NewCommandButton(TabSheet2, ":/pictures/triangle_down.xpm");
    setTabOrder(ComboBox3, ComboBox4);
    setTabOrder(ComboBox4, ComboBox5);
    setTabOrder(ComboBox5, BitBtn2);

    PageControl1->addTab(TabSheet1, QStringLiteral("Use IPS"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Make IPS"));
    PageControl1->setCurrentIndex(0);
    GroupBox1->setTitle(QStringLiteral("File to patch : "));
    GroupBox2->setTitle(QStringLiteral("IPS patch : "));
    GroupBox6->setTitle(QStringLiteral("Option : "));
    CheckBox1->setText(QStringLiteral("Make backup"));
    BitBtn1->setText(QStringLiteral("Apply patch"));
    GroupBox3->setTitle(QStringLiteral("Current file : "));
    GroupBox4->setTitle(QStringLiteral("Original file : "));
    GroupBox5->setTitle(QStringLiteral("IPS file : "));
    BitBtn2->setText(QStringLiteral("Create patch"));

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm1::SpeedButton5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
}

QLabel* TForm1::StatusPanel(int index) const
{
    return statusPanels_[index];
}

QComboBox* TForm1::PathComboBox(app::PathField field) const
{
    return this->*kPathComboBoxes[app::Index(field)];
}

void TForm1::FormCreate()
{
    const app::Settings settings = app::LoadSettings(settingsFileName_.toStdString());
    for (std::size_t field = 0; field < app::kPathFieldCount; ++field) {
        QComboBox& comboBox = *(this->*kPathComboBoxes[field]);
        comboBox.addItems(ToQt(settings.lists[field]));
        comboBox.setCurrentIndex(-1);
        comboBox.clearEditText();
    }
    CheckBox1->setChecked(settings.makeBackup);
    Compactpatch1->setChecked(settings.compactPatch);
    readyTexts_.Seed(static_cast<app::ReadyTextRandom::result_type>(std::time(nullptr)));
    if (settings.language == Language::Thai)
        SetThaiTexts();
    else
        SetEnglishTexts();
}

void TForm1::FormDestroy()
{
    app::Settings settings;
    for (std::size_t field = 0; field < app::kPathFieldCount; ++field)
        settings.lists[field] = Items(*(this->*kPathComboBoxes[field]));
    settings.makeBackup = CheckBox1->isChecked();
    settings.compactPatch = Compactpatch1->isChecked();
    settings.language = CurrentLanguage();
    if (!app::SaveSettings(settingsFileName_.toStdString(), settings)) {
        const QString shownName = QDir::toNativeSeparators(settingsFileName_);
        platform::ShowError(FromUtf8(app::SettingsNotWrittenText(CurrentLanguage(), shownName.toStdString())));
    }
}

Language TForm1::CurrentLanguage() const
{
    return Thai1->isChecked() ? Language::Thai : Language::English;
}

void TForm1::SetThaiTexts()
{
    SetTexts(Language::Thai);
}

void TForm1::SetEnglishTexts()
{
    SetTexts(Language::English);
}

void TForm1::SetTexts(Language language)
{
    English1->setChecked(language == Language::English);
    Thai1->setChecked(language == Language::Thai);
    namespace captions = app::captions;
    Options1->setTitle(FromUtf8(captions::Options1.In(language)));
    Compactpatch1->setText(FromUtf8(captions::Compactpatch1.In(language)));
    About1->setTitle(FromUtf8(captions::About1.In(language)));
    PageControl1->setTabText(0, FromUtf8(captions::TabSheet1.In(language)));
    PageControl1->setTabText(1, FromUtf8(captions::TabSheet2.In(language)));
    GroupBox1->setTitle(FromUtf8(captions::GroupBox1.In(language)));
    GroupBox2->setTitle(FromUtf8(captions::GroupBox2.In(language)));
    GroupBox6->setTitle(FromUtf8(captions::GroupBox6.In(language)));
    CheckBox1->setText(FromUtf8(captions::CheckBox1.In(language)));
    BitBtn1->setText(FromUtf8(captions::BitBtn1.In(language)));
    GroupBox3->setTitle(FromUtf8(captions::GroupBox3.In(language)));
    GroupBox4->setTitle(FromUtf8(captions::GroupBox4.In(language)));
    GroupBox5->setTitle(FromUtf8(captions::GroupBox5.In(language)));
    BitBtn2->setText(FromUtf8(captions::BitBtn2.In(language)));
    StatusPanel(0)->setText(FromUtf8(captions::StatusLabel.In(language)));
    StatusPanel(1)->setText(ReadyText());
}

QString TForm1::ReadyText()
{
    return FromUtf8(readyTexts_.Next(CurrentLanguage()));
}

void TForm1::UpdateHistory(QComboBox* comboBox, const QString& usedPath)
{
    app::RecentList items = Items(*comboBox);
    app::UpdateRecentFiles(items, usedPath.toStdString());
    SetItems(*comboBox, items);
}

void TForm1::Browse(platform::FileDialog& dialog, QComboBox* field)
{
    if (dialog.Execute(this))
        field->setEditText(dialog.FileName());
}

void TForm1::SpeedButton1Click()
{
    Browse(OpenDialog1, ComboBox1);
}

void TForm1::SpeedButton2Click()
{
    Browse(OpenDialog2, ComboBox2);
}

void TForm1::SpeedButton3Click()
{
    Browse(OpenDialog1, ComboBox3);
}

void TForm1::SpeedButton4Click()
{
    Browse(OpenDialog1, ComboBox4);
}

void TForm1::SpeedButton5Click()
{
    Browse(SaveDialog1, ComboBox5);
}

void TForm1::English1Click()
{
    SetEnglishTexts();
}

void TForm1::Thai1Click()
{
    SetThaiTexts();
}

void TForm1::Torvex1Click()
{
    Form2->ShowOver(*this);
}

void TForm1::BitBtn1Click()
{
    commands_.Run(app::ApplyPatchCommand());
}

void TForm1::BitBtn2Click()
{
    commands_.Run(app::CreatePatchCommand());
}

std::string TForm1::PathText(app::PathField field) const
{
    return PathComboBox(field)->currentText().toStdString();
}

app::CommandOptions TForm1::Options() const
{
    return {.makeBackup = CheckBox1->isChecked(), .compactPatch = Compactpatch1->isChecked()};
}

void TForm1::SetStatusText(std::string_view text)
{
    StatusPanel(1)->setText(FromUtf8(text));
}

std::unique_ptr<ProgressPanel> TForm1::NewProgressPanel()
{
    return std::make_unique<platform::StatusPanelProgress>(StatusPanel(2));
}

void TForm1::ShowMessage(std::string_view text)
{
    platform::ShowMessage(FromUtf8(text));
}

void TForm1::UpdateHistory(app::PathField field, const std::string& path)
{
    UpdateHistory(PathComboBox(field), QString::fromStdString(path));
}

void TForm1::CloseWindow()
{
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!commands_.MayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
