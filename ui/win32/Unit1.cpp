#include "ui/win32/Unit1.h"

#include "ui/win32/Unit2.h"
#include "ui/win32/message_box.h"
#include "ui/win32/message_pump.h"
#include "app/patch_commands.h"
#include "ui/win32/pictures.h"
#include "app/settings.h"
#include "ui/win32/status_panel_progress.h"
#include "ui/win32/wide_text.h"
#include "app/window_texts.h"

#include <commctrl.h>
#include <shellapi.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>

#include <algorithm>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <utility>

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
constexpr wchar_t kPageClass[] = L"TTabSheet";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kClientWidth = 300;
constexpr int kClientHeight = 227;
constexpr POINT kDesignedPlace{314, 224};

enum Id : int {
    English1 = 101,
    Thai1,
    Compactpatch1,
    Torvex1,
    SpeedButton1 = 201,
    SpeedButton2,
    SpeedButton3,
    SpeedButton4,
    SpeedButton5,
    BitBtn1 = 211,
    BitBtn2,
    ComboBox1 = 221,
    CheckBox1 = 231,
    PageControl1 = 241,
};

// The top-level menus by position.
enum MenuPosition : UINT { kLanguageMenu, kOptionsMenu, kAboutMenu };

enum ButtonPicture { kOpenFolder, kFloppyDisk, kTriangleRight, kTriangleDown };
enum MenuPicture { kLetterE, kLetterKoKai, kAboutPicture };

const std::vector<std::wstring> kAllFiles{L"All files (*.*)", L"*.*"};
const std::vector<std::wstring> kPatchFiles{L"IPS patch files (*.ips)", L"*.ips", L"All files (*.*)", L"*.*"};

constexpr std::array<HWND TForm1::*, app::kPathFieldCount> kPathComboBoxes{
    &TForm1::ComboBox1, &TForm1::ComboBox2, &TForm1::ComboBox3, &TForm1::ComboBox4, &TForm1::ComboBox5,
};

RECT At(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

// Text a Win32 control is given: UTF-16, from the UTF-8 tables.
void SetCaption(HWND control, const Text& text, Language language)
{
    SetWindowTextUtf8(control, text.In(language));
}

void SetMenuCaption(HMENU menu, UINT item, bool byPosition, std::wstring caption)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = caption.data();
    SetMenuItemInfoW(menu, item, byPosition ? TRUE : FALSE, &info);
}

void SetButtonPicture(HWND button, HIMAGELIST pictures, UINT alignment)
{
    BUTTON_IMAGELIST list{};
    list.himl = pictures;
    list.uAlign = alignment;
    list.margin = {4, 0, 0, 0};
    Button_SetImageList(button, &list);
}

// Speed buttons never take the focus: a click leaves it where it was, in the field, say.
LRESULT CALLBACK RefuseFocus(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    const auto previous = reinterpret_cast<HWND>(wParam);
    if (message == WM_SETFOCUS && previous && IsWindow(previous)) {
        SetFocus(previous);
        return 0;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

TForm1* FormOf(HWND window)
{
    return reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Handlers catch nothing themselves: what escapes one is shown in an error box, as a message
// loop of the platform would show it, and the window carries on.
template <typename Handler>
LRESULT Guarded(HWND owner, Handler&& handler)
{
    try {
        return handler();
    } catch (const std::exception& error) {
        ShowError(owner, error.what());
    } catch (...) {
        ShowError(owner, "Unknown error");
    }
    return 0;
}

void RegisterClasses(WNDPROC windowProc, WNDPROC pageProc)
{
    static bool registered = false;
    if (registered)
        return;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window{};
    window.cbSize = sizeof(window);
    window.lpfnWndProc = windowProc;
    window.hInstance = instance;
    window.hIcon = LoadIconW(instance, L"MAINICON");
    window.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0));
    window.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window.lpszClassName = kWindowClass;
    RegisterClassExW(&window);
    WNDCLASSEXW page = window;
    page.lpfnWndProc = pageProc;
    page.hIcon = nullptr;
    page.hIconSm = nullptr;
    page.hbrBackground = nullptr; // the page paints its own, themed when the tabs are
    page.lpszClassName = kPageClass;
    RegisterClassExW(&page);
    registered = true;
}

} // namespace

TForm1::TForm1(std::string settingsFileName)
    : OpenDialog1(FileDialog::Kind::Open, kAllFiles),
      OpenDialog2(FileDialog::Kind::Open, kPatchFiles),
      SaveDialog1(FileDialog::Kind::Save, kPatchFiles),
      settingsFileName_(std::move(settingsFileName))
{
    RegisterClasses(WindowProc, PageProc);
    RECT frame = At(0, 0, kClientWidth, kClientHeight);
    AdjustWindowRectEx(&frame, kWindowStyle, TRUE, 0);
    CreateMenu();
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, kApplicationTitle, kWindowStyle, kDesignedPlace.x,
                              kDesignedPlace.y, frame.right - frame.left, frame.bottom - frame.top, nullptr, MainMenu1,
                              GetModuleHandleW(nullptr), this);
    if (!window_)
        throw std::runtime_error("The main window could not be created");
    scale_ = DpiScale(GetDpiForWindow(window_));
    // The designed place is in pixels at 96 DPI too.
    SetWindowPos(window_, nullptr, scale_(kDesignedPlace.x), scale_(kDesignedPlace.y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CreateControls();
    ApplyDpi();
    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'E', Id::English1},
        {FCONTROL | FVIRTKEY, 'T', Id::Thai1},
    };
    shortcuts_.reset(CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys))));
    SetMainWindowShortcuts(window_, shortcuts_.get());
    DragAcceptFiles(window_, TRUE);
    FormCreate();
}

TForm1::~TForm1()
{
    if (window_)
        DestroyWindow(window_);
}

void TForm1::CreateMenu()
{
    MainMenu1 = ::CreateMenu();
    Language1 = CreatePopupMenu();
    AppendMenuW(Language1, MF_STRING, English1, L"&English\tCtrl+E");
    AppendMenuW(Language1, MF_STRING, Thai1, L"&Thai\tCtrl+T");
    Options1 = CreatePopupMenu();
    AppendMenuW(Options1, MF_STRING, Compactpatch1, L"&Compact patch");
    About1 = CreatePopupMenu();
    AppendMenuW(About1, MF_STRING, Torvex1, L"&Torvex2");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(Language1), L"&Language");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(Options1), L"&Options");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(About1), L"&About");
}

HWND TForm1::NewControl(const wchar_t* windowClass, DWORD style, HWND parent, int id)
{
    HWND control = CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    return control;
}

HWND TForm1::NewPage()
{
    HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, window_,
                                nullptr, GetModuleHandleW(nullptr), this);
    return page;
}

void TForm1::CreateControls()
{
    const auto place = [](std::vector<Place>& places, HWND& control, RECT at96) { places.push_back({&control, at96}); };
    // The controls are made in tab order; group boxes and speed buttons take no focus.
    const DWORD group = BS_GROUPBOX;
    const DWORD combo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
    const DWORD speed = BS_PUSHBUTTON;
    const DWORD command = BS_PUSHBUTTON | WS_TABSTOP;

    Bevel1 = NewControl(WC_STATICW, SS_ETCHEDHORZ, window_, 0);
    place(windowPlaces_, Bevel1, At(0, 0, 297, 2));
    StatusBar1 = NewControl(STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, window_, 0);
    place(windowPlaces_, StatusBar1, At(0, 208, 300, 19));

    TabSheet1 = NewPage();
    const auto pathGroup = [&](HWND page, HWND& box, HWND& field, int fieldId, HWND& button, int buttonId, int top) {
        box = NewControl(WC_BUTTONW, group, page, 0);
        place(pagePlaces_, box, At(0, top, 281, 41));
        field = NewControl(WC_COMBOBOXW, combo, page, fieldId);
        place(pagePlaces_, field, At(8, top + 16, 241, 22));
        button = NewControl(WC_BUTTONW, speed, page, buttonId);
        SetWindowSubclass(button, RefuseFocus, 0, 0);
        place(pagePlaces_, button, At(252, top + 16, 23, 22));
    };
    pathGroup(TabSheet1, GroupBox1, ComboBox1, Id::ComboBox1, SpeedButton1, Id::SpeedButton1, 0);
    pathGroup(TabSheet1, GroupBox2, ComboBox2, Id::ComboBox1 + 1, SpeedButton2, Id::SpeedButton2, 48);
    BitBtn1 = NewControl(WC_BUTTONW, command, TabSheet1, Id::BitBtn1);
    place(pagePlaces_, BitBtn1, At(168, 144, 107, 25));
    GroupBox6 = NewControl(WC_BUTTONW, group, TabSheet1, 0);
    place(pagePlaces_, GroupBox6, At(0, 96, 281, 41));
    CheckBox1 = NewControl(WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, TabSheet1, Id::CheckBox1);
    place(pagePlaces_, CheckBox1, At(8, 96 + 16, 113, 17));

    TabSheet2 = NewPage();
    pathGroup(TabSheet2, GroupBox3, ComboBox3, Id::ComboBox1 + 2, SpeedButton3, Id::SpeedButton3, 0);
    pathGroup(TabSheet2, GroupBox4, ComboBox4, Id::ComboBox1 + 3, SpeedButton4, Id::SpeedButton4, 48);
    pathGroup(TabSheet2, GroupBox5, ComboBox5, Id::ComboBox1 + 4, SpeedButton5, Id::SpeedButton5, 96);
    BitBtn2 = NewControl(WC_BUTTONW, command, TabSheet2, Id::BitBtn2);
    place(pagePlaces_, BitBtn2, At(168, 144, 107, 25));

    PageControl1 = NewControl(WC_TABCONTROLW, WS_TABSTOP | WS_CLIPSIBLINGS, window_, Id::PageControl1);
    place(windowPlaces_, PageControl1, At(4, 6, 293, 197));
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = const_cast<wchar_t*>(L"Use IPS");
    TabCtrl_InsertItem(PageControl1, 0, &tab);
    tab.pszText = const_cast<wchar_t*>(L"Make IPS");
    TabCtrl_InsertItem(PageControl1, 1, &tab);
    // The pages lie on the tab control, so they come above it.
    SetWindowPos(TabSheet2, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(TabSheet1, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    SetWindowTextW(GroupBox1, L"File to patch : ");
    SetWindowTextW(GroupBox2, L"IPS patch : ");
    SetWindowTextW(GroupBox6, L"Option : ");
    SetWindowTextW(CheckBox1, L"Make backup");
    SetWindowTextW(BitBtn1, L"Apply patch");
    SetWindowTextW(GroupBox3, L"Current file : ");
    SetWindowTextW(GroupBox4, L"Original file : ");
    SetWindowTextW(GroupBox5, L"IPS file : ");
    SetWindowTextW(BitBtn2, L"Create patch");
    ShowPage(0);
}

void TForm1::ApplyDpi()
{
    const UINT dpi = scale_.Dpi();
    RECT frame = At(0, 0, scale_(kClientWidth), scale_(kClientHeight));
    AdjustWindowRectExForDpi(&frame, kWindowStyle, TRUE, 0, dpi);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Since the menu bar can take two lines in a narrow window, the client area is measured, not assumed.
    RECT client{};
    GetClientRect(window_, &client);
    if (client.bottom < scale_(kClientHeight))
        SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left,
                     frame.bottom - frame.top + scale_(kClientHeight) - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    font_ = MakeFont(L"MS Sans Serif", 11, dpi);
    boldFont_ = MakeFont(L"MS Sans Serif", 11, dpi, FW_BOLD);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi))
        statusFont_.reset(CreateFontIndirectW(&metrics.lfStatusFont));
    else
        statusFont_ = MakeFont(L"Tahoma", 11, dpi);

    const auto scaled = [&](RECT at96, POINT origin) {
        return RECT{origin.x + scale_(at96.left), origin.y + scale_(at96.top), origin.x + scale_(at96.right),
                    origin.y + scale_(at96.bottom)};
    };
    for (const Place& place : windowPlaces_) {
        const RECT r = scaled(place.at96, {0, 0});
        MoveWindow(*place.control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        SendMessageW(*place.control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    }
    SendMessageW(StatusBar1, WM_SETFONT, reinterpret_cast<WPARAM>(statusFont_.get()), TRUE);
    const int rightEdges[] = {scale_(50), scale_(150), -1};
    SendMessageW(StatusBar1, SB_SETPARTS, std::size(rightEdges), reinterpret_cast<LPARAM>(rightEdges));

    RECT pageArea{};
    GetWindowRect(PageControl1, &pageArea);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&pageArea), 2);
    const RECT tabs = pageArea;
    TabCtrl_AdjustRect(PageControl1, FALSE, &pageArea);
    // A font with taller lines than the designed one makes the tabs taller and the page shorter:
    // the tab control then grows into the gap above the status bar, so no control is cut off.
    LONG contentBottom = 0;
    for (const Place& place : pagePlaces_)
        contentBottom = std::max(contentBottom, place.at96.bottom);
    const int shortBy = scale_(static_cast<int>(contentBottom)) - (pageArea.bottom - pageArea.top);
    if (shortBy > 0) {
        MoveWindow(PageControl1, tabs.left, tabs.top, tabs.right - tabs.left, tabs.bottom - tabs.top + shortBy, TRUE);
        pageArea.bottom += shortBy;
    }
    for (HWND page : {TabSheet1, TabSheet2})
        MoveWindow(page, pageArea.left, pageArea.top, pageArea.right - pageArea.left, pageArea.bottom - pageArea.top,
                   TRUE);
    for (const Place& place : pagePlaces_) {
        const RECT r = scaled(place.at96, {0, 0});
        const bool isCombo = *place.control == ComboBox1 || *place.control == ComboBox2 ||
                             *place.control == ComboBox3 || *place.control == ComboBox4 || *place.control == ComboBox5;
        // A drop-down combo box's window height is its list's; its field is set by its item height.
        MoveWindow(*place.control, r.left, r.top, r.right - r.left, isCombo ? scale_(200) : r.bottom - r.top, TRUE);
        const bool bold = *place.control == BitBtn1 || *place.control == BitBtn2;
        SendMessageW(*place.control, WM_SETFONT, reinterpret_cast<WPARAM>(bold ? boldFont_.get() : font_.get()), TRUE);
        if (isCombo) {
            RECT whole{};
            GetWindowRect(*place.control, &whole);
            const int edges = (whole.bottom - whole.top) - static_cast<int>(SendMessageW(*place.control, CB_GETITEMHEIGHT, -1, 0));
            SendMessageW(*place.control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), (r.bottom - r.top) - std::max(edges, 0));
        }
    }

    buttonPictures_[kOpenFolder] = PictureImageList(Picture::OpenFolder, dpi);
    buttonPictures_[kFloppyDisk] = PictureImageList(Picture::FloppyDisk, dpi);
    buttonPictures_[kTriangleRight] = PictureImageList(Picture::TriangleRight, dpi);
    buttonPictures_[kTriangleDown] = PictureImageList(Picture::TriangleDown, dpi);
    for (HWND button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        SetButtonPicture(button, buttonPictures_[kOpenFolder].get(), BUTTON_IMAGELIST_ALIGN_CENTER);
    SetButtonPicture(SpeedButton5, buttonPictures_[kFloppyDisk].get(), BUTTON_IMAGELIST_ALIGN_CENTER);
    SetButtonPicture(BitBtn1, buttonPictures_[kTriangleRight].get(), BUTTON_IMAGELIST_ALIGN_LEFT);
    SetButtonPicture(BitBtn2, buttonPictures_[kTriangleDown].get(), BUTTON_IMAGELIST_ALIGN_LEFT);

    menuPictures_[kLetterE] = PictureBitmap(Picture::LetterE, dpi);
    menuPictures_[kLetterKoKai] = PictureBitmap(Picture::LetterKoKai, dpi);
    menuPictures_[kAboutPicture] = PictureBitmap(Picture::About, dpi);
    const auto setMenuPicture = [](HMENU menu, UINT id, HBITMAP picture) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_BITMAP;
        info.hbmpItem = picture;
        SetMenuItemInfoW(menu, id, FALSE, &info);
    };
    setMenuPicture(Language1, English1, menuPictures_[kLetterE].get());
    setMenuPicture(Language1, Thai1, menuPictures_[kLetterKoKai].get());
    setMenuPicture(About1, Torvex1, menuPictures_[kAboutPicture].get());
    MakePageBrush();
    InvalidateRect(window_, nullptr, TRUE);
}

void TForm1::MakePageBrush()
{
    pageBrush_.reset();
    const HTHEME theme = IsAppThemed() ? OpenThemeData(PageControl1, L"TAB") : nullptr;
    if (!theme)
        return;
    RECT page{};
    GetClientRect(TabSheet1, &page);
    HDC screen = GetDC(TabSheet1);
    HDC memory = CreateCompatibleDC(screen);
    const Bitmap picture(CreateCompatibleBitmap(screen, std::max<LONG>(page.right, 1), std::max<LONG>(page.bottom, 1)));
    const HGDIOBJ old = SelectObject(memory, picture.get());
    DrawThemeBackground(theme, memory, TABP_BODY, 0, &page, nullptr);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(TabSheet1, screen);
    CloseThemeData(theme);
    pageBrush_.reset(CreatePatternBrush(picture.get()));
}

void TForm1::PaintPageBackground(HWND page, HDC dc)
{
    RECT area{};
    GetClientRect(page, &area);
    FillRect(dc, &area, pageBrush_ ? pageBrush_.get() : GetSysColorBrush(COLOR_BTNFACE));
}

void TForm1::ShowPage(int index)
{
    TabCtrl_SetCurSel(PageControl1, index);
    ShowWindow(TabSheet1, index == 0 ? SW_SHOW : SW_HIDE);
    ShowWindow(TabSheet2, index == 1 ? SW_SHOW : SW_HIDE);
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    TForm1* form = FormOf(window);
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    return Guarded(window, [&] { return form->HandleMessage(message, wParam, lParam); });
}

LRESULT CALLBACK TForm1::PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(page, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    TForm1* form = FormOf(page);
    if (!form)
        return DefWindowProcW(page, message, wParam, lParam);
    return Guarded(form->window_, [&] { return form->HandlePageMessage(page, message, wParam, lParam); });
}

LRESULT TForm1::HandlePageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
        return SendMessageW(window_, message, wParam, lParam);
    case WM_ERASEBKGND:
        PaintPageBackground(page, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PRINTCLIENT:
        PaintPageBackground(page, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // On a themed page the group boxes' labels and the check box show the page's own
        // background, not grey rectangles.
        if (pageBrush_) {
            const auto dc = reinterpret_cast<HDC>(wParam);
            RECT control{};
            GetWindowRect(reinterpret_cast<HWND>(lParam), &control);
            MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&control), 2);
            SetBkMode(dc, TRANSPARENT);
            SetBrushOrgEx(dc, -control.left, -control.top, nullptr);
            return reinterpret_cast<LRESULT>(pageBrush_.get());
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(page, message, wParam, lParam);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        HandleCommand(LOWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == PageControl1 && header->code == TCN_SELCHANGE)
            ShowPage(TabCtrl_GetCurSel(PageControl1));
        return 0;
    }
    case WM_ACTIVATE:
        // The focus comes back to the control that had it, after a message box as after
        // switching to another program.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(window_, focus))
                lastFocus_ = focus;
        } else if (lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_)) {
            SetFocus(lastFocus_);
            return 0;
        }
        return DefWindowProcW(window_, message, wParam, lParam);
    case WM_DROPFILES:
        DropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_DPICHANGED: {
        scale_ = DpiScale::FollowChange(window_, wParam, lParam);
        ApplyDpi();
        return 0;
    }
    case WM_THEMECHANGED:
        MakePageBrush();
        InvalidateRect(window_, nullptr, TRUE);
        return 0;
    case WM_CLOSE:
        if (commands_.MayClose())
            DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        FormDestroy();
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void TForm1::HandleCommand(int id)
{
    switch (id) {
    case Id::English1: English1Click(); break;
    case Id::Thai1: Thai1Click(); break;
    case Id::Compactpatch1: SetMenuChecked(Id::Compactpatch1, !MenuChecked(Id::Compactpatch1)); break;
    case Id::Torvex1: Torvex1Click(); break;
    case Id::SpeedButton1: SpeedButton1Click(); break;
    case Id::SpeedButton2: SpeedButton2Click(); break;
    case Id::SpeedButton3: SpeedButton3Click(); break;
    case Id::SpeedButton4: SpeedButton4Click(); break;
    case Id::SpeedButton5: SpeedButton5Click(); break;
    case Id::BitBtn1: BitBtn1Click(); break;
    case Id::BitBtn2: BitBtn2Click(); break;
    default: break;
    }
}

void TForm1::ShowStartFiles(const app::StartFiles& files)
{
    if (!files.target.empty())
        SetWindowTextUtf8(ComboBox1, files.target);
    if (!files.patch.empty())
        SetWindowTextUtf8(ComboBox2, files.patch);
    ShowPage(0);
}

HWND TForm1::PathComboBox(app::PathField field) const
{
    return this->*kPathComboBoxes[app::Index(field)];
}

app::RecentList TForm1::Items(HWND comboBox) const
{
    app::RecentList items;
    const auto count = static_cast<int>(SendMessageW(comboBox, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring item(static_cast<std::size_t>(SendMessageW(comboBox, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        item.resize(static_cast<std::size_t>(SendMessageW(comboBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(Narrowed(item));
    }
    return items;
}

// Replaces a combo box's list and leaves its edit text as it was.
void TForm1::SetItems(HWND comboBox, const app::RecentList& items)
{
    const std::string text = WindowText(comboBox);
    SendMessageW(comboBox, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items)
        SendMessageW(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widened(item).c_str()));
    SetWindowTextUtf8(comboBox, text);
}

void TForm1::FormCreate()
{
    const app::Settings settings = app::LoadSettings(settingsFileName_);
    for (std::size_t field = 0; field < app::kPathFieldCount; ++field)
        SetItems(this->*kPathComboBoxes[field], settings.lists[field]);
    Button_SetCheck(CheckBox1, settings.makeBackup ? BST_CHECKED : BST_UNCHECKED);
    SetMenuChecked(Id::Compactpatch1, settings.compactPatch);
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
        settings.lists[field] = Items(this->*kPathComboBoxes[field]);
    settings.makeBackup = Button_GetCheck(CheckBox1) == BST_CHECKED;
    settings.compactPatch = MenuChecked(Id::Compactpatch1);
    settings.language = CurrentLanguage();
    if (!app::SaveSettings(settingsFileName_, settings))
        ShowError(nullptr, app::SettingsNotWrittenText(CurrentLanguage(), settingsFileName_));
}

bool TForm1::MenuChecked(int id) const
{
    return (GetMenuState(MainMenu1, static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void TForm1::SetMenuChecked(int id, bool checked)
{
    CheckMenuItem(MainMenu1, static_cast<UINT>(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

Language TForm1::CurrentLanguage() const
{
    return MenuChecked(Id::Thai1) ? Language::Thai : Language::English;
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
    SetMenuChecked(Id::English1, language == Language::English);
    SetMenuChecked(Id::Thai1, language == Language::Thai);
    namespace captions = app::captions;
    SetMenuCaption(MainMenu1, kOptionsMenu, true, Widened(captions::Options1.In(language)));
    SetMenuCaption(Options1, Id::Compactpatch1, false, Widened(captions::Compactpatch1.In(language)));
    SetMenuCaption(MainMenu1, kAboutMenu, true, Widened(captions::About1.In(language)));
    DrawMenuBar(window_);
    const auto setTab = [&](int index, const Text& text) {
        std::wstring caption = Widened(text.In(language));
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = caption.data();
        TabCtrl_SetItem(PageControl1, index, &tab);
    };
    setTab(0, captions::TabSheet1);
    setTab(1, captions::TabSheet2);
    SetCaption(GroupBox1, captions::GroupBox1, language);
    SetCaption(GroupBox2, captions::GroupBox2, language);
    SetCaption(GroupBox6, captions::GroupBox6, language);
    SetCaption(CheckBox1, captions::CheckBox1, language);
    SetCaption(BitBtn1, captions::BitBtn1, language);
    SetCaption(GroupBox3, captions::GroupBox3, language);
    SetCaption(GroupBox4, captions::GroupBox4, language);
    SetCaption(GroupBox5, captions::GroupBox5, language);
    SetCaption(BitBtn2, captions::BitBtn2, language);
    SendMessageW(StatusBar1, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Widened(captions::StatusLabel.In(language)).c_str()));
    SetStatusText(ReadyText());
}

std::string TForm1::ReadyText()
{
    return std::string(readyTexts_.Next(CurrentLanguage()));
}

void TForm1::Browse(FileDialog& dialog, HWND field)
{
    if (dialog.Execute(window_))
        SetWindowTextUtf8(field, dialog.FileName());
}

// A file dropped on a path field's frame replaces the field's whole text, as a confirmed browse
// dialog would; of several files the first counts, and a folder is not taken.
void TForm1::DropFiles(HDROP drop)
{
    POINT at{};
    DragQueryPoint(drop, &at);
    std::wstring file(static_cast<std::size_t>(DragQueryFileW(drop, 0, nullptr, 0)) + 1, L'\0');
    file.resize(DragQueryFileW(drop, 0, file.data(), static_cast<UINT>(file.size())));
    DragFinish(drop);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (file.empty() || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    ClientToScreen(window_, &at);
    const std::array<std::pair<HWND, HWND>, app::kPathFieldCount> frames{{
        {GroupBox1, ComboBox1}, {GroupBox2, ComboBox2}, {GroupBox3, ComboBox3}, {GroupBox4, ComboBox4}, {GroupBox5, ComboBox5},
    }};
    for (const auto& [frame, field] : frames) {
        RECT area{};
        GetWindowRect(frame, &area);
        if (IsWindowVisible(frame) && PtInRect(&area, at)) {
            SetWindowTextW(field, file.c_str());
            return;
        }
    }
}

void TForm1::Torvex1Click()
{
    Form2->ShowModal(window_);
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
    return WindowText(PathComboBox(field));
}

app::CommandOptions TForm1::Options() const
{
    return {.makeBackup = Button_GetCheck(CheckBox1) == BST_CHECKED, .compactPatch = MenuChecked(Id::Compactpatch1)};
}

void TForm1::SetStatusText(std::string_view text)
{
    SendMessageW(StatusBar1, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(Widened(text).c_str()));
}

std::unique_ptr<ProgressPanel> TForm1::NewProgressPanel()
{
    return std::make_unique<StatusPanelProgress>(StatusBar1, 2);
}

void TForm1::ShowMessage(std::string_view text)
{
    ::ShowMessage(window_, text);
}

void TForm1::UpdateHistory(app::PathField field, const std::string& path)
{
    const HWND comboBox = PathComboBox(field);
    app::RecentList items = Items(comboBox);
    app::UpdateRecentFiles(items, path);
    SetItems(comboBox, items);
}

void TForm1::CloseWindow()
{
    PostMessageW(window_, WM_CLOSE, 0, 0);
}
