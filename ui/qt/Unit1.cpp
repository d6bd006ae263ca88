/*
 * Builds the main window's widgets from the application layer's tables and carries out, with Qt
 * calls, what the presenter asks of the view. The constructor makes the menu, the status bar and
 * the pages before it calls FormCreate, because the presenter then works on those widgets through
 * the private overrides. User events take the other way: a signal runs a handler of the window,
 * which passes it to presenter_. Tables of member pointers tie the enum values of the application
 * layer to the window's named members, so several of them depend on the order of those enums.
 * Texts arrive as UTF-8 and become QString here, while file paths go through platform::PathText
 * and platform::PathOfText.
 */
#include "ui/qt/Unit1.h"

#include "ui/qt/Unit2.h"
#include "ui/qt/file_drop.h"
#include "ui/qt/pictures.h"
#include "ui/qt/platform/message_box.h"
#include "ui/qt/platform/path_text.h"
#include "ui/qt/platform/status_panel_progress.h"
#include "ui/qt/window_font.h"
#include "ui/qt/window_style.h"

#include "app/system_language.h"

#include <QCheckBox>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTranslator>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <utility>

// Null until it is assigned; neither the constructor nor the destructor of the window touches it.
TForm1* Form1 = nullptr;

namespace {

namespace form1 = app::form1;

// The controls of each path field, in the order of app::PathField.
struct PathControls {
    // Pointers to members rather than to widgets, so the table can be a compile-time constant
    // before any window exists. CreatePages stores the new widgets through them, and later methods
    // reach the same widgets through them.
    QGroupBox* TForm1::*groupBox;
    QComboBox* TForm1::*comboBox;
    QToolButton* TForm1::*speedButton;
    void (TForm1::*click)();
};
// Looked up with app::Index(field), so the row's position is what binds a field to its controls. A
// row too many does not compile, but a missing one does: the last entry would then hold null
// member pointers.
constexpr std::array<PathControls, app::kPathFieldCount> kPathControls{{
    {&TForm1::GroupBox1, &TForm1::ComboBox1, &TForm1::SpeedButton1, &TForm1::SpeedButton1Click},
    {&TForm1::GroupBox2, &TForm1::ComboBox2, &TForm1::SpeedButton2, &TForm1::SpeedButton2Click},
    {&TForm1::GroupBox3, &TForm1::ComboBox3, &TForm1::SpeedButton3, &TForm1::SpeedButton3Click},
    {&TForm1::GroupBox4, &TForm1::ComboBox4, &TForm1::SpeedButton4, &TForm1::SpeedButton4Click},
    {&TForm1::GroupBox5, &TForm1::ComboBox5, &TForm1::SpeedButton5, &TForm1::SpeedButton5Click},
}};

// The menus and items, in the order of app::Menu and app::MenuItem.
constexpr std::array<QMenu* TForm1::*, 3> kMenus{&TForm1::Language1, &TForm1::Options1, &TForm1::About1};
// The items that have a member and a handler of their own; any other goes to the presenter as it is.
struct MenuItemControls {
    app::MenuItem item;
    QAction* TForm1::*action;
    void (TForm1::*click)();
};
// Searched by item, not indexed, so the order here is free. Without its row, an item would still
// work through MenuItemClick, but its named action member would not be set.
constexpr MenuItemControls kNamedMenuItems[] = {
    {app::MenuItem::English1, &TForm1::English1, &TForm1::English1Click},
    {app::MenuItem::Thai1, &TForm1::Thai1, &TForm1::Thai1Click},
    {app::MenuItem::Compactpatch1, &TForm1::Compactpatch1, &TForm1::Compactpatch1Click},
    {app::MenuItem::Addpatch1, &TForm1::Addpatch1, &TForm1::Addpatch1Click},
    {app::MenuItem::Patchlist1, &TForm1::Patchlist1, &TForm1::Patchlist1Click},
    {app::MenuItem::Torvex1, &TForm1::Torvex1, &TForm1::Torvex1Click},
};

// The command button and its handler of each page, in the order of app::Page.
struct PageControls {
    QWidget* TForm1::*page;
    QPushButton* TForm1::*button;
    void (TForm1::*click)();
};
// The position is at once the value of app::Page, the index of the tab and the index into
// form1::kCommandButtons, so all of them have to change together.
constexpr std::array<PageControls, 2> kPageControls{{
    {&TForm1::TabSheet1, &TForm1::BitBtn1, &TForm1::BitBtn1Click},
    {&TForm1::TabSheet2, &TForm1::BitBtn2, &TForm1::BitBtn2Click},
}};

QRect ToQt(const app::Rect& rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

QString FromUtf8(std::string_view text)
{
    // The size goes along because a string_view need not end in a null byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "Name (*.a *.b)", or "Name (*)" for every file.
QStringList NameFilters(std::span<const app::FileFilter> filters, Language language)
{
    QStringList names;
    for (const app::FileFilter& filter : filters) {
        QStringList patterns;
        for (const std::string_view extension : filter.extensions)
            patterns.append(QStringLiteral("*.") + FromUtf8(extension));
        if (patterns.isEmpty())
            patterns.append(QStringLiteral("*"));
        names.append(FromUtf8(filter.name.In(language)) + QStringLiteral(" (") + patterns.join(' ') + ')');
    }
    return names;
}

platform::FileDialog::Kind KindOf(app::Dialog dialog)
{
    return app::DialogOf(dialog).kind == app::DialogKind::Open ? platform::FileDialog::Kind::Open
                                                                : platform::FileDialog::Kind::Save;
}

QString DefaultSuffixOf(app::Dialog dialog)
{
    return FromUtf8(app::DialogOf(dialog).defaultExtension);
}

QGroupBox* NewGroupBox(QWidget* page, int top)
{
    auto* groupBox = new QGroupBox(page);
    // The top is added to that of the common rectangle, it does not replace it: a common top of 4
    // and a top of 50 put the box at 54.
    groupBox->setGeometry(ToQt(form1::kGroupBox).translated(0, top));
    groupBox->setStyleSheet(GroupBoxStyleSheet());
    return groupBox;
}

QComboBox* NewPathField(QGroupBox* groupBox)
{
    auto* comboBox = new QComboBox(groupBox);
    // Has to come first: the completer belongs to the line edit, which a combo box has only while
    // it is editable. CreatePages and SetPathText use that line edit too.
    comboBox->setEditable(true);
    // The list is the recent-file list and changes only through UpdateHistory; the text goes to
    // the engine exactly as typed, so nothing may complete or insert on its own.
    comboBox->setInsertPolicy(QComboBox::NoInsert);
    comboBox->setCompleter(nullptr);
    comboBox->setGeometry(ToQt(form1::kPathField));
    return comboBox;
}

QToolButton* NewSpeedButton(QGroupBox* groupBox, app::Picture picture)
{
    auto* button = new QToolButton(groupBox);
    button->setIcon(PictureIcon(picture));
    button->setIconSize(QSize(16, 16));
    // Keeps the button out of the tab order, and a click on it leaves the focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(ToQt(form1::kSpeedButton));
    return button;
}

QPushButton* NewCommandButton(QWidget* page, app::Picture picture)
{
    auto* button = new QPushButton(page);
    button->setIcon(PictureIcon(picture));
    button->setIconSize(QSize(16, 16));
    // Enter in a path field reaches the presenter through returnPressed and DefaultCommand, so the
    // button takes no part as a default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setGeometry(ToQt(form1::kCommandButton));
    return button;
}

} // namespace

// Members are initialised in the order of their declaration, so files_ is bound before presenter_
// receives it. The presenter also gets *this while no widget exists yet, so it must not call the
// view before FormCreate.
TForm1::TForm1(fileio::FileSystem& files, std::string settingsFileName, QWidget* parent)
    : QMainWindow(parent),
      OpenDialog1(KindOf(app::Dialog::OpenDialog1), {}, DefaultSuffixOf(app::Dialog::OpenDialog1)),
      OpenDialog2(KindOf(app::Dialog::OpenDialog2), {}, DefaultSuffixOf(app::Dialog::OpenDialog2)),
      SaveDialog1(KindOf(app::Dialog::SaveDialog1), {}, DefaultSuffixOf(app::Dialog::SaveDialog1)),
      SaveDialog2(KindOf(app::Dialog::SaveDialog2), {}, DefaultSuffixOf(app::Dialog::SaveDialog2)),
      files_(files),
      presenter_(*this, files_, std::move(settingsFileName))
{
    // With CustomizeWindowHint the title bar has just the parts named here. There is no maximize
    // button, which suits the fixed size set below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    CreateMenu();
    CreateStatusBar();
    CreatePages();
    // Needs the three Create calls above: the presenter fills captions, fields and check marks
    // through widget pointers that have no value before them.
    FormCreate();
    // Esc stops a running command; idle, it does nothing.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { presenter_.EscapePress(); });
    // The menu bar's height follows its captions' font, so it is known once they are set.
    setFixedSize(form1::kClient.width, MainMenu1->sizeHint().height() + form1::kClient.height);
    move(form1::kDesignedPlace.left, form1::kDesignedPlace.top);
}

TForm1::~TForm1()
{
    // In the destructor's body presenter_ and the child widgets are still alive, so the state of
    // the window can still be read through the view. The members go after this, and the child
    // widgets later still, with the base class.
    FormDestroy();
}

// Menus and items start without text; SetCaption fills them in later, finding them through the
// same tables, so a change of language needs no new menu.
void TForm1::CreateMenu()
{
    MainMenu1 = menuBar();
    for (QMenu* TForm1::*menu : kMenus)
        this->*menu = MainMenu1->addMenu(QString());
    for (const app::MenuItemRow& row : app::kMenuItems) {
        QMenu* menu = this->*kMenus[static_cast<std::size_t>(row.menu)];
        if (row.separatorBefore)
            menu->addSeparator();
        QAction* action = menu->addAction(QString());
        // Stored by item, not by row: the order of the table decides what the user sees, and the
        // lookups in Checked, SetChecked and SetCaption do not depend on it.
        menuItems_[static_cast<std::size_t>(row.item)] = action;
        // The handler for an item without a row in kNamedMenuItems; the loop below replaces it for
        // the others. It copies the item, since it runs long after this loop has ended.
        std::function<void()> click = [this, item = row.item] { presenter_.MenuItemClick(item); };
        for (const MenuItemControls& named : kNamedMenuItems) {
            if (named.item == row.item) {
                this->*named.action = action;
                click = [this, handler = named.click] { (this->*handler)(); };
            }
        }
        if (row.picture)
            action->setIcon(PictureIcon(*row.picture));
        // A null character means no shortcut. Qt's codes for letter keys equal the capital
        // letters, so 'O' (0x4F) gives Ctrl+O and the table has to hold capitals.
        if (row.shortcutKey != '\0')
            action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(row.shortcutKey)));
        if (row.check != app::CheckRule::None) {
            action->setCheckable(true);
            // Qt turns a checkable item over before it tells of the click; the check rule is the
            // window's, so the mark goes back to where it was first.
            connect(action, &QAction::triggered, this, [action, click](bool checked) {
                // Here checked is the state after Qt's change: clicking a marked item gives false,
                // and setChecked(true) marks it again before click() runs. setChecked does not
                // emit triggered, so this handler is not entered a second time.
                action->setChecked(!checked);
                click();
            });
        } else {
            connect(action, &QAction::triggered, this, click);
        }
    }
}

void TForm1::CreateStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(form1::kStatusBarHeight);
    for (std::size_t i = 0; i < statusPanels_.size(); ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        // Panels past the end of the width table get a stretch of 1 and take the room that the
        // fixed ones leave.
        const bool fixed = i < form1::kStatusPanelWidths.size();
        if (fixed)
            panel->setFixedWidth(form1::kStatusPanelWidths[i]);
        StatusBar1->addWidget(panel, fixed ? 0 : 1);
        statusPanels_[i] = panel;
    }
}

void TForm1::CreatePages()
{
    auto* client = new QWidget(this);
    // The height in form1::kClient includes the status bar, which lies outside the central widget,
    // so it is taken off here. The menu bar is not included; the constructor adds it.
    client->setFixedSize(form1::kClient.width, form1::kClient.height - form1::kStatusBarHeight);
    setCentralWidget(client);

    // Only the top edge shows: a sunken line under the menu bar.
    Bevel1 = new QFrame(client);
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(ToQt(form1::kBevel1));

    PageControl1 = new QTabWidget(client);
    PageControl1->setGeometry(ToQt(form1::kPageControl1));
    PageControl1->tabBar()->setStyle(CompactTabStyle());

    // The controls are made in tab order: each page's path fields, then its command button.
    for (std::size_t pageIndex = 0; pageIndex < kPageControls.size(); ++pageIndex) {
        const PageControls& pageControls = kPageControls[pageIndex];
        // Has no parent until addTab below hands it to the tab widget, which owns it from then on.
        auto* page = new QWidget;
        this->*pageControls.page = page;
        QWidget* previous = nullptr;
        for (const form1::PathGroupRow& row : form1::kPathGroups) {
            // One table holds the path groups of both pages, so each pass picks out its own rows.
            if (static_cast<std::size_t>(row.page) != pageIndex)
                continue;
            const PathControls& controls = kPathControls[app::Index(row.field)];
            QGroupBox* groupBox = NewGroupBox(page, row.top);
            QComboBox* comboBox = NewPathField(groupBox);
            QToolButton* button = NewSpeedButton(groupBox, row.buttonPicture);
            this->*controls.groupBox = groupBox;
            this->*controls.comboBox = comboBox;
            this->*controls.speedButton = button;
            // A drop on a group names its field to the presenter. The field is captured by value
            // because the callbacks outlive the loop.
            AcceptFileDrops(groupBox, comboBox,
                            {[this](const auto& paths) { return presenter_.TakesDrop(paths); },
                             [this, field = row.field](const auto& paths) { presenter_.DropFiles(field, paths); }});
            connect(button, &QToolButton::clicked, this, controls.click);
            connect(comboBox->lineEdit(), &QLineEdit::returnPressed, this, [this] { presenter_.DefaultCommand(); });
            if (previous)
                setTabOrder(previous, comboBox);
            previous = comboBox;
        }
        QPushButton* button = NewCommandButton(page, form1::kCommandButtons[pageIndex].picture);
        this->*pageControls.button = button;
        connect(button, &QPushButton::clicked, this, pageControls.click);
        setTabOrder(previous, button);
        // Tabs are appended in the order of kPageControls, which makes the tab index equal to
        // app::Page, as ShowPage and ShownPage assume. The title comes later from SetCaption.
        PageControl1->addTab(page, QString());
    }
    // Made after the loop because it needs TabSheet1 and BitBtn1, which the loop sets. The tab
    // order of the first page thus ends with the check box.
    GroupBox6 = NewGroupBox(TabSheet1, form1::kGroupBox6Top);
    CheckBox1 = new QCheckBox(GroupBox6);
    CheckBox1->setGeometry(ToQt(form1::kCheckBox1));
    setTabOrder(BitBtn1, CheckBox1);
    PageControl1->setCurrentIndex(0);
    // Anywhere else on the window, a drop goes by the page's rule.
    AcceptFileDrops(this, nullptr,
                    {[this](const auto& paths) { return presenter_.TakesDrop(paths); },
                     [this](const auto& paths) { presenter_.DropFiles(std::nullopt, paths); }});
}

QLabel* TForm1::StatusPanel(int index) const
{
    // The index is not checked and must be 0 to 2: panel 0 takes the status label, 1 the status
    // text and 2 the progress.
    return statusPanels_[static_cast<std::size_t>(index)];
}

QComboBox* TForm1::PathComboBox(app::PathField field) const
{
    return this->*kPathControls[app::Index(field)].comboBox;
}

QString TForm1::ReadyText()
{
    return FromUtf8(presenter_.ReadyText());
}

// Looks the control up among the menus, then the menu items, then the single widgets. The loops do
// not stop at a match, so entries that share a caption control are all updated.
void TForm1::SetCaption(app::Control control, std::string_view text)
{
    const QString caption = FromUtf8(text);
    for (std::size_t menu = 0; menu < app::kMenuCaptions.size(); ++menu)
        if (app::kMenuCaptions[menu] == control)
            (this->*kMenus[menu])->setTitle(caption);
    for (const app::MenuItemRow& row : app::kMenuItems)
        if (row.caption == control)
            menuItems_[static_cast<std::size_t>(row.item)]->setText(caption);
    using app::Control;
    switch (control) {
    case Control::Form1: setWindowTitle(caption); break;
    case Control::TabSheet1: PageControl1->setTabText(0, caption); break;
    case Control::TabSheet2: PageControl1->setTabText(1, caption); break;
    case Control::GroupBox1: GroupBox1->setTitle(caption); break;
    case Control::GroupBox2: GroupBox2->setTitle(caption); break;
    case Control::GroupBox6: GroupBox6->setTitle(caption); break;
    case Control::CheckBox1: CheckBox1->setText(caption); break;
    case Control::BitBtn1: BitBtn1->setText(caption); break;
    case Control::GroupBox3: GroupBox3->setTitle(caption); break;
    case Control::GroupBox4: GroupBox4->setTitle(caption); break;
    case Control::GroupBox5: GroupBox5->setTitle(caption); break;
    case Control::BitBtn2: BitBtn2->setText(caption); break;
    case Control::StatusLabel: StatusPanel(0)->setText(caption); break;
    default: break; // the menus and their items, above
    }
}

bool TForm1::Checked(app::MenuItem item) const
{
    return menuItems_[static_cast<std::size_t>(item)]->isChecked();
}

void TForm1::SetChecked(app::MenuItem item, bool checked)
{
    // Emits no triggered signal, so the presenter can set a mark without running the item's click
    // handler.
    menuItems_[static_cast<std::size_t>(item)]->setChecked(checked);
}

bool TForm1::BackupChecked() const
{
    return CheckBox1->isChecked();
}

void TForm1::SetBackupChecked(bool checked)
{
    CheckBox1->setChecked(checked);
}

std::string TForm1::PathText(app::PathField field) const
{
    // Takes the text of the edit line, whether or not it is in the list.
    return platform::PathOfText(PathComboBox(field)->currentText());
}

// A long path shows its end, the file's name, as far as the field is wide.
void TForm1::SetPathText(app::PathField field, std::string_view text)
{
    QComboBox& comboBox = *PathComboBox(field);
    // Changes the edit line and leaves the list as it is.
    comboBox.setEditText(platform::PathText(text));
    // Moves the cursor to the end, which scrolls the text there; false means without selecting it.
    comboBox.lineEdit()->end(false);
}

app::RecentList TForm1::PathList(app::PathField field) const
{
    // Returns the entries in the order shown. Text that was typed but is not in the list is left
    // out.
    const QComboBox& comboBox = *PathComboBox(field);
    app::RecentList items;
    for (int i = 0; i < comboBox.count(); ++i)
        items.push_back(platform::PathOfText(comboBox.itemText(i)));
    return items;
}

void TForm1::SetPathList(app::PathField field, const app::RecentList& list)
{
    QComboBox& comboBox = *PathComboBox(field);
    // Saved first because refilling the list overwrites the edit line. With "/a/x" typed and a new
    // list of "/b/y", addItem makes "/b/y" current in the empty box, setCurrentIndex(-1) deselects
    // it and blanks the line, and setEditText brings "/a/x" back. The last two calls must keep
    // that order.
    const QString text = comboBox.currentText();
    comboBox.clear();
    for (const std::string& entry : list)
        comboBox.addItem(platform::PathText(entry));
    comboBox.setCurrentIndex(-1);
    comboBox.setEditText(text);
}

void TForm1::ShowPage(app::Page page)
{
    PageControl1->setCurrentIndex(static_cast<int>(page));
}

app::Page TForm1::ShownPage() const
{
    // A tab widget without tabs reports -1, so this is valid once CreatePages has run.
    return static_cast<app::Page>(PageControl1->currentIndex());
}

void TForm1::SetStatusText(std::string_view text)
{
    StatusPanel(1)->setText(FromUtf8(text));
}

// A disabled control drops the clicks and keys meant for it, so none waits for the run's end.
void TForm1::SetRunning(bool running)
{
    // Done before the fields are disabled, because Qt moves the focus on from a control that is
    // disabled while it has it. The command buttons are not disabled here, so a click on one
    // during a run still reaches the presenter.
    if (running)
        (this->*kPageControls[static_cast<std::size_t>(ShownPage())].button)->setFocus();
    for (const PathControls& controls : kPathControls) {
        (this->*controls.comboBox)->setEnabled(!running);
        (this->*controls.speedButton)->setEnabled(!running);
    }
    CheckBox1->setEnabled(!running);
    // Just the tab bar: disabling the whole tab widget would disable the command buttons inside it
    // as well.
    PageControl1->tabBar()->setEnabled(!running);
    // The items too: their shortcuts work whether their menu is enabled or not.
    MainMenu1->setEnabled(!running);
    // The end of a run enables every item, whatever its state was before.
    for (QAction* item : menuItems_)
        item->setEnabled(!running);
}

std::unique_ptr<ProgressPanel> TForm1::NewProgressPanel()
{
    // Each call makes a new object that the caller owns, while the label stays with the window. A
    // new one has not refreshed yet, so its first ProcessMessages draws and handles events at
    // once.
    return std::make_unique<platform::StatusPanelProgress>(StatusPanel(2));
}

platform::FileDialog& TForm1::DialogFor(const app::FileDialogRequest& request)
{
    // Indexed by app::Dialog, so the order has to follow that enum; the size is tied to the
    // application's table.
    constexpr std::array<platform::FileDialog TForm1::*, app::kDialogs.size()> kDialogs{
        &TForm1::OpenDialog1, &TForm1::OpenDialog2, &TForm1::SaveDialog1, &TForm1::SaveDialog2};
    platform::FileDialog& dialog = this->*kDialogs[static_cast<std::size_t>(request.dialog)];
    // Set again for each request because the names depend on the language. The list goes in before
    // SelectFilter, whose index refers to it.
    dialog.SetFilters(NameFilters(app::DialogOf(request.dialog).filters, request.language));
    dialog.SelectFilter(static_cast<int>(request.filter));
    return dialog;
}

namespace {

std::optional<QString> QtPath(const std::optional<std::string>& path)
{
    // A missing value stays missing and does not become an empty string, so the dialog can tell
    // the two apart.
    return path ? std::optional<QString>(platform::PathText(*path)) : std::nullopt;
}

} // namespace

std::optional<std::string> TForm1::AskFile(const app::FileDialogRequest& request)
{
    platform::FileDialog& dialog = DialogFor(request);
    // No value tells the presenter that no file was chosen.
    if (!dialog.Execute(this, QtPath(request.folder), QtPath(request.fileName)))
        return std::nullopt;
    return platform::ChosenPath(files_, dialog.FileName());
}

std::vector<std::string> TForm1::AskFiles(const app::FileDialogRequest& request)
{
    platform::FileDialog& dialog = DialogFor(request);
    // Stays empty when the dialog is not accepted. The request's file name is not used for a
    // choice of several files.
    std::vector<std::string> chosen;
    if (dialog.ExecuteSeveral(this, QtPath(request.folder)))
        for (const QString& name : dialog.FileNames())
            chosen.push_back(platform::ChosenPath(files_, name));
    return chosen;
}

app::Answer TForm1::Ask(std::string_view question, bool mayCancel)
{
    switch (platform::AskQuestion(FromUtf8(question), mayCancel)) {
    case platform::Reply::Yes: return app::Answer::Yes;
    case platform::Reply::No: return app::Answer::No;
    // Any reply other than Yes or No counts as Cancel.
    default: return app::Answer::Cancel;
    }
}

void TForm1::ShowMessage(std::string_view text, app::MessageIcon icon)
{
    icon == app::MessageIcon::Error ? platform::ShowError(FromUtf8(text)) : platform::ShowMessage(FromUtf8(text));
}

bool TForm1::AskYesNo(std::string_view text)
{
    return platform::AskYesNo(FromUtf8(text));
}

// The locale of the messages, as LC_ALL, LC_MESSAGES and LANG tell it.
Language TForm1::SystemLanguage() const
{
    const QStringList languages = QLocale::system().uiLanguages();
    // The first entry is the preferred language; the locale's name stands in when the list is
    // empty. The list writes "th-TH" and the name "th_TH", so LanguageOfLocale can receive either
    // form.
    return app::LanguageOfLocale((languages.isEmpty() ? QLocale::system().name() : languages.first()).toStdString());
}

// Qt's translations of its own buttons and dialogs (qt6-translations-l10n); without them those
// stay English.
void TForm1::UseToolkitLanguage(Language language)
{
    // The old translator goes first in every case. That is all a switch to English needs, and
    // choosing Thai twice does not leave two installed.
    if (toolkitTexts_) {
        QCoreApplication::removeTranslator(toolkitTexts_.get());
        toolkitTexts_.reset();
    }
    if (language != Language::Thai)
        return;
    auto texts = std::make_unique<QTranslator>();
    // installTranslator does not take ownership, so the member keeps the object alive while it is
    // in use. When loading or installing fails, the local pointer frees it, the member stays null
    // and the next call tries again.
    if (texts->load(QStringLiteral("qtbase_th"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(texts.get()))
        toolkitTexts_ = std::move(texts);
}

void TForm1::ShowError(std::string_view text)
{
    platform::ShowError(FromUtf8(text));
}

// Where the desktop keeps the user's documents, when that folder is there.
std::string TForm1::DocumentsFolder() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The test for an empty path is needed because QDir takes one as the current folder, which
    // would pass as existing. An empty result means there is no such folder.
    return !folder.isEmpty() && QDir(folder).exists() ? platform::PathOfText(folder) : std::string();
}

void TForm1::ShowAboutBox()
{
    // Form2 has to exist by the time this is called.
    Form2->ShowOver(*this);
}

void TForm1::CloseWindow()
{
    // Goes through closeEvent, so the presenter is asked here just as for the title bar's close
    // button.
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // An ignored event leaves the window open; the base class sees the event just when the
    // presenter agrees.
    if (!presenter_.MayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
