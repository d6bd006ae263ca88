#include "ui/win32/Unit2.h"

#include "ui/win32/message_box.h"
#include "ui/win32/message_pump.h"
#include "ui/win32/pictures.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

TForm2* Form2 = nullptr;

namespace {

constexpr wchar_t kWindowClass[] = L"TForm2";
constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kWindowExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kClientWidth = 207;
constexpr int kClientHeight = 182;
// Panel1's place; the labels and the memo lie on it.
constexpr RECT kPanel{8, 8, 8 + 193, 8 + 137};
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

RECT OnPanel(int left, int top, int width, int height)
{
    return {kPanel.left + left, kPanel.top + top, kPanel.left + left + width, kPanel.top + top + height};
}

} // namespace

TForm2::TForm2()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(kWindowExStyle, kWindowClass, L"About Torvex2", kWindowStyle, 0, 0, kClientWidth,
                              kClientHeight, nullptr, nullptr, instance, this);
    if (!window_)
        throw std::runtime_error("The About box could not be created");
    const auto child = [&](const wchar_t* windowClassName, DWORD style, const wchar_t* text, int id) {
        return CreateWindowExW(0, windowClassName, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    };
    // Tab order: the OK button, then the memo on the panel.
    BitBtn1 = child(WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, L"OK", IDOK);
    Label1 = child(WC_STATICW, SS_LEFT | SS_NOPREFIX, L"Torvex 2", 0);
    Memo1 = child(WC_EDITW, ES_MULTILINE | ES_CENTER | ES_READONLY | WS_TABSTOP,
                  L"Written by the Torvex2 developers\r\nin English and in Thai", 0);
    Label2 = child(WC_STATICW, SS_CENTER | SS_NOPREFIX, L"Patches made small and safe", 0);
    Label3 = child(WC_STATICW, SS_CENTER | SS_NOPREFIX, L"https://torvex2.example/", 0);
    scale_ = DpiScale(GetDpiForWindow(window_));
    ApplyDpi();
}

TForm2::~TForm2()
{
    if (window_)
        DestroyWindow(window_);
}

void TForm2::ApplyDpi()
{
    const UINT dpi = scale_.Dpi();
    RECT frame{0, 0, scale_(kClientWidth), scale_(kClientHeight)};
    AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, kWindowExStyle, dpi);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    font_ = MakeFont(L"MS Sans Serif", 11, dpi);
    panelFont_ = MakeFont(L"MS Sans Serif", 11, dpi, FW_NORMAL, false, THAI_CHARSET);
    titleFont_ = MakeFont(L"Tahoma", 37, dpi, FW_NORMAL, false, ANSI_CHARSET);
    taglineFont_ = MakeFont(L"MS Sans Serif", 11, dpi, FW_BOLD, false, THAI_CHARSET);
    addressFont_ = MakeFont(L"MS Sans Serif", 11, dpi, FW_NORMAL, true, THAI_CHARSET);
    tick_ = PictureImageList(Picture::Tick, dpi);
    BUTTON_IMAGELIST pictures{};
    pictures.himl = tick_.get();
    pictures.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
    pictures.margin = {4, 0, 0, 0};
    Button_SetImageList(BitBtn1, &pictures);

    const auto place = [&](HWND control, RECT at96, HFONT font) {
        MoveWindow(control, scale_(at96.left), scale_(at96.top), scale_(at96.right - at96.left),
                   scale_(at96.bottom - at96.top), TRUE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    };
    place(BitBtn1, {64, 152, 64 + 75, 152 + 25}, font_.get());
    place(Memo1, OnPanel(10, 57, 175, 32), panelFont_.get());
    // The memo's whole width is for its lines: an edit control's own margins would wrap them.
    SendMessageW(Memo1, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    // An edit control shows whole lines only; a font with tall lines (Thai marks above and
    // below) gets the height of both, where the designed 32 pixels would hide the second.
    HDC memoDc = GetDC(Memo1);
    const HGDIOBJ memoOld = SelectObject(memoDc, panelFont_.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(memoDc, &metrics);
    SelectObject(memoDc, memoOld);
    ReleaseDC(Memo1, memoDc);
    const int memoHeight = std::max(scale_(32), 2 * static_cast<int>(metrics.tmHeight));
    SetWindowPos(Memo1, nullptr, 0, 0, scale_(175), memoHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    place(Label2, OnPanel(8, 96, 177, 13), taglineFont_.get());
    place(Label3, OnPanel(8, 112, 177, 14), addressFont_.get());
    // The name's label takes the size of its text.
    HDC dc = GetDC(Label1);
    const HGDIOBJ old = SelectObject(dc, titleFont_.get());
    SIZE text{};
    GetTextExtentPoint32W(dc, L"Torvex 2", 8, &text);
    SelectObject(dc, old);
    ReleaseDC(Label1, dc);
    MoveWindow(Label1, scale_(kPanel.left + 8), scale_(kPanel.top + 8), text.cx, text.cy, TRUE);
    SendMessageW(Label1, WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_.get()), TRUE);
    InvalidateRect(window_, nullptr, TRUE);
}

void TForm2::ShowModal(HWND owner)
{
    SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    if (!placed_) {
        RECT ownerFrame{};
        RECT frame{};
        GetWindowRect(owner, &ownerFrame);
        GetWindowRect(window_, &frame);
        const int left = ownerFrame.left + ((ownerFrame.right - ownerFrame.left) - (frame.right - frame.left)) / 2;
        const int top = ownerFrame.top + ((ownerFrame.bottom - ownerFrame.top) - (frame.bottom - frame.top)) / 2;
        SetWindowPos(window_, nullptr, std::max(0, left), std::max(0, top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        placed_ = true;
    }
    EnableWindow(owner, FALSE);
    shown_ = true;
    ShowWindow(window_, SW_SHOW);
    SetFocus(BitBtn1);
    MSG msg;
    while (shown_ && GetMessageW(&msg, nullptr, 0, 0) > 0)
        HandOn(msg);
    if (msg.message == WM_QUIT && shown_)
        PostQuitMessage(static_cast<int>(msg.wParam));
    EnableWindow(owner, TRUE);
    ShowWindow(window_, SW_HIDE);
    SetActiveWindow(owner);
}

void TForm2::Close()
{
    shown_ = false;
}

LRESULT CALLBACK TForm2::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* form = reinterpret_cast<TForm2*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    form->window_ = window;
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT TForm2::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            Close();
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        // Panel1: both bevels lowered, a double sunken frame.
        RECT panel{scale_(kPanel.left), scale_(kPanel.top), scale_(kPanel.right), scale_(kPanel.bottom)};
        DrawEdge(dc, &panel, EDGE_SUNKEN, BF_RECT);
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        const auto control = reinterpret_cast<HWND>(lParam);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, control == Label1   ? kGreen
                         : control == Label2 ? kRed
                         : control == Label3 ? kBlue
                                             : GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DPICHANGED: {
        scale_ = DpiScale::FollowChange(window_, wParam, lParam);
        ApplyDpi();
        return 0;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}
