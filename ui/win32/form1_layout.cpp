// The main window's places, fonts and pictures for the monitor's DPI, and the themed background
// of its tab pages.
#include "ui/win32/Unit1.h"

#include "ui/win32/form1_ids.h"
#include "ui/win32/pictures.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>

namespace {

namespace layout = app::form1;

void SetButtonPicture(HWND button, HIMAGELIST pictures, UINT alignment)
{
    BUTTON_IMAGELIST list{};
    list.himl = pictures;
    list.uAlign = alignment;
    list.margin = {4, 0, 0, 0};
    Button_SetImageList(button, &list);
}

} // namespace

void TForm1::ApplyDpi()
{
    const UINT dpi = scale_.Dpi();
    const app::Size client96 = layout::kClient;
    RECT frame{0, 0, scale_(client96.width), scale_(client96.height)};
    AdjustWindowRectExForDpi(&frame, form1::kWindowStyle, TRUE, 0, dpi);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Since the menu bar can take two lines in a narrow window, the client area is measured, not assumed.
    RECT client{};
    GetClientRect(window_, &client);
    if (client.bottom < scale_(client96.height))
        SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left,
                     frame.bottom - frame.top + scale_(client96.height) - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    font_ = MakeFont(L"MS Sans Serif", 11, dpi);
    boldFont_ = MakeFont(L"MS Sans Serif", 11, dpi, FW_BOLD);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi))
        statusFont_.reset(CreateFontIndirectW(&metrics.lfStatusFont));
    else
        statusFont_ = MakeFont(L"Tahoma", 11, dpi);

    const auto scaled = [&](const app::Rect& at96, POINT origin) {
        return RECT{origin.x + scale_(at96.left), origin.y + scale_(at96.top), origin.x + scale_(at96.Right()),
                    origin.y + scale_(at96.Bottom())};
    };
    for (const Place& place : windowPlaces_) {
        const RECT r = scaled(place.at96, {0, 0});
        MoveWindow(*place.control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        SendMessageW(*place.control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    }
    SendMessageW(StatusBar1, WM_SETFONT, reinterpret_cast<WPARAM>(statusFont_.get()), TRUE);
    int rightEdges[layout::kStatusPanelWidths.size() + 1];
    int edge = 0;
    for (std::size_t i = 0; i < layout::kStatusPanelWidths.size(); ++i)
        rightEdges[i] = scale_(edge += layout::kStatusPanelWidths[i]);
    rightEdges[layout::kStatusPanelWidths.size()] = -1; // the last panel takes the rest
    SendMessageW(StatusBar1, SB_SETPARTS, std::size(rightEdges), reinterpret_cast<LPARAM>(rightEdges));

    RECT pageArea{};
    GetWindowRect(PageControl1, &pageArea);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&pageArea), 2);
    const RECT tabs = pageArea;
    TabCtrl_AdjustRect(PageControl1, FALSE, &pageArea);
    // A font with taller lines than the designed one makes the tabs taller and the page shorter:
    // the tab control then grows into the gap above the status bar, so no control is cut off.
    int contentBottom = 0;
    for (const Place& place : pagePlaces_)
        contentBottom = std::max(contentBottom, place.at96.Bottom());
    const int shortBy = scale_(contentBottom) - (pageArea.bottom - pageArea.top);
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

    buttonPictures_.clear();
    for (const layout::PathGroupRow& row : layout::kPathGroups) {
        buttonPictures_.push_back(PictureImageList(row.buttonPicture, dpi));
        SetButtonPicture(this->*form1::kPathControls[app::Index(row.field)].speedButton, buttonPictures_.back().get(),
                         BUTTON_IMAGELIST_ALIGN_CENTER);
    }
    for (std::size_t page = 0; page < form1::kPageControls.size(); ++page) {
        buttonPictures_.push_back(PictureImageList(layout::kCommandButtons[page].picture, dpi));
        SetButtonPicture(this->*form1::kPageControls[page].button, buttonPictures_.back().get(),
                         BUTTON_IMAGELIST_ALIGN_LEFT);
    }

    menuPictures_.clear();
    for (const app::MenuItemRow& row : app::kMenuItems) {
        if (!row.picture)
            continue;
        menuPictures_.push_back(PictureBitmap(*row.picture, dpi));
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_BITMAP;
        info.hbmpItem = menuPictures_.back().get();
        SetMenuItemInfoW(this->*form1::kMenus[static_cast<std::size_t>(row.menu)],
                         static_cast<UINT>(form1::MenuItemId(row.item)), FALSE, &info);
    }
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
