#include "Unit1.h"

#include "Unit2.h"
#include "apply_ips.h"
#include "file_drop.h"
#include "make_ips.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/status_panel_progress.h"
#include "recent_files.h"
#include "window_font.h"
#include "window_style.h"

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

#include <ctime>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

const QStringList kAllFiles{QStringLiteral("All files (*)")};
const QStringList kPatchFiles{QStringLiteral("IPS patch files (*.ips)"), QStringLiteral("All files (*)")};

struct RecentListSection {
    QComboBox* TForm1::*comboBox;
    const char* section;
};

constexpr RecentListSection kRecentListSections[] = {
    {&TForm1::ComboBox1, "File to patch"}, {&TForm1::ComboBox2, "IPS to apply"},
    {&TForm1::ComboBox3, "Current file"},  {&TForm1::ComboBox4, "Original file"},
    {&TForm1::ComboBox5, "IPS to be written"},
};

const QString kOptions = QStringLiteral("Options");
const QString kMakeBackup = QStringLiteral("make backup");
const QString kCompactPatch = QStringLiteral("compact patch");
const QString kLanguage = QStringLiteral("language");
const QString kThai = QStringLiteral("Thai");
const QString kEnglish = QStringLiteral("English");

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

QStringList LoadRecentList(const platform::IniFile& settings, const QString& section)
{
    QStringList entries;
    for (int key = 0;; ++key) {
        QString entry = settings.ReadString(section, QString::number(key), QString());
        if (entry.isEmpty())
            return entries;
        entries.append(std::move(entry));
    }
}

void SaveRecentList(platform::IniFile& settings, const QString& section, const QComboBox& comboBox)
{
    const int count = comboBox.count();
    for (int key = 0; key < count; ++key)
        settings.WriteString(section, QString::number(key), comboBox.itemText(key));
    settings.DeleteKey(section, QString::number(count));
}

// Replaces a combo box's list and leaves its edit text as it was.
void SetItems(QComboBox& comboBox, const QStringList& items)
{
    const QString text = comboBox.currentText();
    comboBox.clear();
    comboBox.addItems(items);
    comboBox.setCurrentIndex(-1);
    comboBox.setEditText(text);
}

QStringList Items(const QComboBox& comboBox)
{
    QStringList items;
    for (int i = 0; i < comboBox.count(); ++i)
        items.append(comboBox.itemText(i));
    return items;
}

} // namespace

// Marks the window busy for one command; a close asked for meanwhile is carried out at its end,
// so the window never goes away under a running engine.
class TForm1::CommandRun {
public:
    explicit CommandRun(TForm1& window) : window_(window) { window_.commandRunning_ = true; }
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;
    ~CommandRun()
    {
        window_.commandRunning_ = false;
        if (std::exchange(window_.closeAfterCommand_, false))
            window_.close();
    }

private:
    TForm1& window_;
};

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

void TForm1::FormCreate()
{
    const platform::IniFile settings(settingsFileName_);
    for (const auto& list : kRecentListSections) {
        QComboBox& comboBox = *(this->*list.comboBox);
        comboBox.addItems(LoadRecentList(settings, QString::fromLatin1(list.section)));
        comboBox.setCurrentIndex(-1);
        comboBox.clearEditText();
    }
    CheckBox1->setChecked(settings.ReadBool(kOptions, kMakeBackup, false));
    Compactpatch1->setChecked(settings.ReadBool(kOptions, kCompactPatch, false));
    const QString language = settings.ReadString(kOptions, kLanguage, kEnglish);
    random_.seed(static_cast<ReadyTextRandom::result_type>(std::time(nullptr)));
    if (language == kThai)
        SetThaiTexts();
    else
        SetEnglishTexts();
}

void TForm1::FormDestroy()
{
    platform::IniFile settings(settingsFileName_);
    for (const auto& list : kRecentListSections)
        SaveRecentList(settings, QString::fromLatin1(list.section), *(this->*list.comboBox));
    settings.WriteBool(kOptions, kMakeBackup, CheckBox1->isChecked());
    settings.WriteBool(kOptions, kCompactPatch, Compactpatch1->isChecked());
    settings.WriteString(kOptions, kLanguage, IsThai() ? kThai : kEnglish);
    if (!settings.UpdateFile())
        platform::ShowError(kSettingsNotWritten.In(IsThai()).arg(QDir::toNativeSeparators(settingsFileName_)));
}

bool TForm1::IsThai() const
{
    return Thai1->isChecked();
}

void TForm1::SetThaiTexts()
{
    SetTexts(true);
}

void TForm1::SetEnglishTexts()
{
    SetTexts(false);
}

void TForm1::SetTexts(bool thai)
{
    English1->setChecked(!thai);
    Thai1->setChecked(thai);
    Options1->setTitle(captions::Options1.In(thai));
    Compactpatch1->setText(captions::Compactpatch1.In(thai));
    About1->setTitle(captions::About1.In(thai));
    PageControl1->setTabText(0, captions::TabSheet1.In(thai));
    PageControl1->setTabText(1, captions::TabSheet2.In(thai));
    GroupBox1->setTitle(captions::GroupBox1.In(thai));
    GroupBox2->setTitle(captions::GroupBox2.In(thai));
    GroupBox6->setTitle(captions::GroupBox6.In(thai));
    CheckBox1->setText(captions::CheckBox1.In(thai));
    BitBtn1->setText(captions::BitBtn1.In(thai));
    GroupBox3->setTitle(captions::GroupBox3.In(thai));
    GroupBox4->setTitle(captions::GroupBox4.In(thai));
    GroupBox5->setTitle(captions::GroupBox5.In(thai));
    BitBtn2->setText(captions::BitBtn2.In(thai));
    StatusPanel(0)->setText(captions::StatusLabel.In(thai));
    StatusPanel(1)->setText(ReadyText());
}

QString TForm1::ReadyText()
{
    if (IsThai())
        return QString::fromUtf8(kThaiReadyTexts[RandomBelow(random_, kThaiReadyTexts.size())]);
    return QString::fromUtf8(kEnglishReadyTexts[RandomBelow(random_, kEnglishReadyTexts.size())]);
}

void TForm1::UpdateHistory(QComboBox* comboBox, const QString& usedPath)
{
    QStringList items = Items(*comboBox);
    UpdateRecentFiles(items, usedPath);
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
    const QString target = ComboBox1->currentText();
    const QString patch = ComboBox2->currentText();
    const bool backup = CheckBox1->isChecked();
    RunCommand(
        kApplyTexts,
        [&](ProgressPanel& panel, const std::string& languageName) {
            return ApplyIPS(target.toStdString(), patch.toStdString(), backup, panel, languageName);
        },
        {{ComboBox1, target}, {ComboBox2, patch}});
}

void TForm1::BitBtn2Click()
{
    const QString current = ComboBox3->currentText();
    const QString original = ComboBox4->currentText();
    const QString patch = ComboBox5->currentText();
    const MakeOptions options{.compact = Compactpatch1->isChecked()};
    RunCommand(
        kMakeTexts,
        [&](ProgressPanel& panel, const std::string& languageName) {
            return MakeIPS(current.toStdString(), original.toStdString(), patch.toStdString(), panel, languageName,
                           options);
        },
        {{ComboBox3, current}, {ComboBox4, original}, {ComboBox5, patch}});
}

// Runs on the user-interface thread; the engine lets the window handle its messages while it
// works, so a click may arrive here while a command runs: that click does nothing.
void TForm1::RunCommand(const CommandTexts& texts, const Engine& engine, std::initializer_list<UsedPath> usedPaths)
{
    if (commandRunning_)
        return;
    const CommandRun run(*this);
    StatusPanel(1)->setText(texts.process.In(IsThai()));
    const std::string languageName = (IsThai() ? kThai : kEnglish).toStdString();
    platform::StatusPanelProgress progress(StatusPanel(2));
    const std::string result = engine(progress, languageName);
    if (!result.empty()) {
        platform::ShowMessage(QString::fromStdString(result));
    } else {
        platform::ShowMessage(texts.done.In(IsThai()));
        for (const UsedPath& used : usedPaths)
            UpdateHistory(used.field, used.path);
    }
    StatusPanel(1)->setText(ReadyText());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (commandRunning_) {
        closeAfterCommand_ = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
