#include "ui/win32/Unit1.h"

#include "engine/io/file_system.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/form1_ids.h"
#include "ui/win32/platform/message_box.h"
#include "ui/win32/platform/message_pump.h"
#include "ui/win32/platform/status_panel_progress.h"
#include "ui/win32/platform/wide_text.h"

#include <commctrl.h>
#include <shlobj.h>
#include <windowsx.h>

#include <stdexcept>
#include <utility>

namespace {

// The common dialog's filter: pairs of a shown name and its patterns.
std::vector<std::wstring> FilterOf(app::Dialog dialog, Language language)
{
    std::vector<std::wstring> filter;
    for (const app::FileFilter& entry : app::DialogOf(dialog).filters) {
        std::wstring patterns;
        // Extensions "ips" and "bps" give "*.ips;*.bps".
        for (const std::string_view extension : entry.extensions)
            patterns += (patterns.empty() ? L"*." : L";*.") + Widened(extension);
        // An entry that lists no extensions matches all files.
        if (patterns.empty())
            patterns = L"*.*";
        // The patterns go in twice: once in brackets after the name for the user to read, once
        // alone for the dialog to filter by.
        filter.push_back(Widened(entry.name.In(language)) + L" (" + patterns + L")");
        filter.push_back(patterns);
    }
    return filter;
}

FileDialog::Kind KindOf(app::Dialog dialog)
{
    return app::DialogOf(dialog).kind == app::DialogKind::Open ? FileDialog::Kind::Open : FileDialog::Kind::Save;
}

FileDialog NewDialog(app::Dialog dialog)
{
    return FileDialog(KindOf(dialog), Widened(app::DialogOf(dialog).defaultExtension));
}

// item is a position in the menu when byPosition is true, else a command identifier. caption is
// taken by value because dwTypeData wants a writable buffer.
void SetMenuCaption(HMENU menu, UINT item, bool byPosition, std::wstring caption)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = caption.data();
    SetMenuItemInfoW(menu, item, byPosition ? TRUE : FALSE, &info);
}

} // namespace

TForm1::TForm1(fileio::FileSystem& files, std::string settingsFileName)
    : OpenDialog1(NewDialog(app::Dialog::OpenDialog1)),
      OpenDialog2(NewDialog(app::Dialog::OpenDialog2)),
      SaveDialog1(NewDialog(app::Dialog::SaveDialog1)),
      SaveDialog2(NewDialog(app::Dialog::SaveDialog2)),
      presenter_(*this, files, std::move(settingsFileName))
{
    RegisterClasses();
    const app::Size client = app::form1::kClient;
    const app::Point designed = app::form1::kDesignedPlace;
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectEx(&frame, form1::kWindowStyle, TRUE, 0);
    CreateMenu();
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, form1::kWindowClass, L"", form1::kWindowStyle, designed.left,
                              designed.top, frame.right - frame.left, frame.bottom - frame.top, nullptr, MainMenu1,
                              GetModuleHandleW(nullptr), this);
    if (!window_)
        throw std::runtime_error("The main window could not be created");
    scale_ = DpiScale(GetDpiForWindow(window_));
    // The designed place is in pixels at 96 DPI too.
    SetWindowPos(window_, nullptr, scale_(designed.left), scale_(designed.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CreateControls();
    ApplyDpi();
    std::vector<ACCEL> keys;
    for (const app::MenuItemRow& row : app::kMenuItems)
        if (row.shortcutKey != '\0')
            keys.push_back({FCONTROL | FVIRTKEY, static_cast<WORD>(row.shortcutKey),
                            static_cast<WORD>(form1::MenuItemId(row.item))});
    // The other page, as a tab control of the system turns it.
    keys.push_back({FCONTROL | FVIRTKEY, VK_TAB, form1::kOtherPage});
    keys.push_back({FCONTROL | FSHIFT | FVIRTKEY, VK_TAB, form1::kOtherPage});
    shortcuts_.reset(CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size())));
    SetMainWindowShortcuts(window_, shortcuts_.get());
    DragAcceptFiles(window_, TRUE);
    FormCreate();
}

TForm1::~TForm1()
{
    // DestroyWindow works only on the thread that created the window, so the form must be
    // destroyed there.
    if (window_)
        DestroyWindow(window_);
}

HWND TForm1::PathComboBox(app::PathField field) const
{
    return this->*form1::kPathControls[app::Index(field)].comboBox;
}

bool TForm1::Checked(app::MenuItem item) const
{
    // item must be in the menu: for an unknown identifier GetMenuState returns -1, whose bits
    // include MF_CHECKED.
    return (GetMenuState(MainMenu1, static_cast<UINT>(form1::MenuItemId(item)), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void TForm1::SetChecked(app::MenuItem item, bool checked)
{
    CheckMenuItem(MainMenu1, static_cast<UINT>(form1::MenuItemId(item)),
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// Looks for control among the menu bar's captions, then among the menu items, and only then in the
// switch over the other controls.
void TForm1::SetCaption(app::Control control, std::string_view text)
{
    for (std::size_t menu = 0; menu < app::kMenuCaptions.size(); ++menu) {
        if (app::kMenuCaptions[menu] == control) {
            // The index in kMenuCaptions is also the menu's position in the bar, so the table and
            // the bar must keep the same order.
            SetMenuCaption(MainMenu1, static_cast<UINT>(menu), true, Widened(text));
            // The system does not redraw a changed menu bar by itself.
            DrawMenuBar(window_);
            return;
        }
    }
    for (const app::MenuItemRow& row : app::kMenuItems) {
        if (row.caption == control) {
            std::wstring caption = Widened(text);
            // The tab character puts the shortcut in its own column: "Open" with key 'O' becomes
            // "Open\tCtrl+O". This is display only; the accelerator table makes the key work.
            if (row.shortcutKey != '\0')
                caption += std::wstring(L"\tCtrl+") + static_cast<wchar_t>(row.shortcutKey);
            SetMenuCaption(this->*form1::kMenus[static_cast<std::size_t>(row.menu)],
                           static_cast<UINT>(form1::MenuItemId(row.item)), false, std::move(caption));
            return;
        }
    }
    const auto setTab = [&](int index) {
        std::wstring caption = Widened(text);
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = caption.data();
        TabCtrl_SetItem(PageControl1, index, &tab);
    };
    using app::Control;
    switch (control) {
    case Control::Form1: SetWindowTextUtf8(window_, text); break;
    case Control::TabSheet1: setTab(0); break;
    case Control::TabSheet2: setTab(1); break;
    case Control::GroupBox1: SetWindowTextUtf8(GroupBox1, text); break;
    case Control::GroupBox2: SetWindowTextUtf8(GroupBox2, text); break;
    case Control::GroupBox6: SetWindowTextUtf8(GroupBox6, text); break;
    case Control::CheckBox1: SetWindowTextUtf8(CheckBox1, text); break;
    case Control::BitBtn1: SetWindowTextUtf8(BitBtn1, text); break;
    case Control::GroupBox3: SetWindowTextUtf8(GroupBox3, text); break;
    case Control::GroupBox4: SetWindowTextUtf8(GroupBox4, text); break;
    case Control::GroupBox5: SetWindowTextUtf8(GroupBox5, text); break;
    case Control::BitBtn2: SetWindowTextUtf8(BitBtn2, text); break;
    case Control::StatusLabel:
        // Part 0 of the status bar holds this label, while SetStatusText writes to part 1. The
        // temporary wide string lives until SendMessageW returns.
        SendMessageW(StatusBar1, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Widened(text).c_str()));
        // The last caption a language switch sets.
        ShowLanguage();
        break;
    default: break; // the menus, above
    }
}

bool TForm1::BackupChecked() const
{
    return Button_GetCheck(CheckBox1) == BST_CHECKED;
}

void TForm1::SetBackupChecked(bool checked)
{
    Button_SetCheck(CheckBox1, checked ? BST_CHECKED : BST_UNCHECKED);
}

std::string TForm1::PathText(app::PathField field) const
{
    return WindowText(PathComboBox(field));
}

// A long path shows its end, the file's name, as far as the field is wide.
void TForm1::SetPathText(app::PathField field, std::string_view text)
{
    const HWND comboBox = PathComboBox(field);
    SetWindowTextUtf8(comboBox, text);
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof(parts);
    if (GetComboBoxInfo(comboBox, &parts) && parts.hwndItem) {
        const auto end = GetWindowTextLengthW(parts.hwndItem);
        SendMessageW(parts.hwndItem, EM_SETSEL, end, end);
        SendMessageW(parts.hwndItem, EM_SCROLLCARET, 0, 0);
    }
}

app::RecentList TForm1::PathList(app::PathField field) const
{
    const HWND comboBox = PathComboBox(field);
    app::RecentList items;
    const auto count = static_cast<int>(SendMessageW(comboBox, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes, hence the
        // extra character. The length returned by the second message then trims it: "a.ips" is
        // given 6 characters and ends with 5.
        std::wstring item(static_cast<std::size_t>(SendMessageW(comboBox, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        item.resize(static_cast<std::size_t>(SendMessageW(comboBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(Narrowed(item));
    }
    return items;
}

void TForm1::SetPathList(app::PathField field, const app::RecentList& list)
{
    const HWND comboBox = PathComboBox(field);
    // CB_RESETCONTENT empties the edit field along with the list, so its text is saved here and
    // put back once the list is filled.
    const std::string text = WindowText(comboBox);
    SendMessageW(comboBox, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : list)
        SendMessageW(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widened(item).c_str()));
    SetWindowTextUtf8(comboBox, text);
    FitDropDownWidth(comboBox);
}

void TForm1::ShowPage(app::Page page)
{
    const auto index = static_cast<std::size_t>(page);
    // Selecting a tab by message sends no TCN_SELCHANGE, so the pages are shown and hidden here by
    // hand.
    TabCtrl_SetCurSel(PageControl1, static_cast<int>(index));
    for (std::size_t i = 0; i < form1::kPageControls.size(); ++i)
        ShowWindow(this->*form1::kPageControls[i].page, i == index ? SW_SHOW : SW_HIDE);
}

app::Page TForm1::ShownPage() const
{
    // The values of app::Page must follow the order of the tabs, as ShowPage relies on too.
    return static_cast<app::Page>(TabCtrl_GetCurSel(PageControl1));
}

void TForm1::SetStatusText(std::string_view text)
{
    SendMessageW(StatusBar1, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(Widened(text).c_str()));
}

// A disabled control drops the clicks and keys meant for it, so none waits for the run's end.
// The focus goes to the command's button, the one control left, where Esc reaches the window.
void TForm1::SetRunning(bool running)
{
    const BOOL enabled = running ? FALSE : TRUE;
    if (running)
        SetFocus(this->*form1::kPageControls[static_cast<std::size_t>(ShownPage())].button);
    for (const form1::PathControls& controls : form1::kPathControls) {
        EnableWindow(this->*controls.comboBox, enabled);
        EnableWindow(this->*controls.speedButton, enabled);
    }
    EnableWindow(CheckBox1, enabled);
    EnableWindow(PageControl1, enabled);
    // The items too: a shortcut of a disabled item does nothing.
    const UINT state = running ? MF_GRAYED : MF_ENABLED;
    for (std::size_t menu = 0; menu < form1::kMenus.size(); ++menu)
        EnableMenuItem(MainMenu1, static_cast<UINT>(menu), MF_BYPOSITION | state);
    for (const app::MenuItemRow& row : app::kMenuItems)
        EnableMenuItem(MainMenu1, static_cast<UINT>(form1::MenuItemId(row.item)), MF_BYCOMMAND | state);
    DrawMenuBar(window_);
}

std::unique_ptr<ProgressPanel> TForm1::NewProgressPanel()
{
    return std::make_unique<StatusPanelProgress>(StatusBar1, 2);
}

FileDialog& TForm1::DialogFor(app::Dialog dialog)
{
    constexpr std::array<FileDialog TForm1::*, app::kDialogs.size()> kDialogs{
        &TForm1::OpenDialog1, &TForm1::OpenDialog2, &TForm1::SaveDialog1, &TForm1::SaveDialog2};
    return this->*kDialogs[static_cast<std::size_t>(dialog)];
}

std::optional<std::string> TForm1::AskFile(const app::FileDialogRequest& request)
{
    FileDialog& dialog = DialogFor(request.dialog);
    if (!dialog.Execute(window_, FilterOf(request.dialog, request.language), request.filter, request.folder,
                        request.fileName))
        return std::nullopt;
    return dialog.FileName();
}

std::vector<std::string> TForm1::AskFiles(const app::FileDialogRequest& request)
{
    FileDialog& dialog = DialogFor(request.dialog);
    if (!dialog.Execute(window_, FilterOf(request.dialog, request.language), 0, request.folder, std::nullopt, true))
        return {};
    return dialog.FileNames();
}

app::Answer TForm1::Ask(std::string_view question, bool mayCancel)
{
    switch (::AskQuestion(window_, question, mayCancel)) {
    case IDYES: return app::Answer::Yes;
    case IDNO: return app::Answer::No;
    default: return app::Answer::Cancel;
    }
}

void TForm1::ShowMessage(std::string_view text, app::MessageIcon icon)
{
    icon == app::MessageIcon::Error ? ::ShowError(window_, text) : ::ShowMessage(window_, text);
}

bool TForm1::AskYesNo(std::string_view text)
{
    return ::AskYesNo(window_, text);
}

Language TForm1::SystemLanguage() const
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_THAI ? Language::Thai : Language::English;
}

// The system's own dialogs and buttons speak the user's UI language whatever the window speaks.
void TForm1::UseToolkitLanguage(Language) {}

void TForm1::ShowError(std::string_view text)
{
    ::ShowError(nullptr, text);
}

void TForm1::ShowAboutBox()
{
    Form2->ShowModal(window_);
}

std::string TForm1::DocumentsFolder() const
{
    // The system allocates the string, and CoTaskMemFree must be called even after a failure; it
    // accepts null. On failure the folder stays empty.
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = Narrowed(path);
    CoTaskMemFree(path);
    return folder;
}

void TForm1::CloseWindow()
{
    // Posted rather than sent, so the caller finishes its work before the window handles WM_CLOSE.
    PostMessageW(window_, WM_CLOSE, 0, 0);
}
