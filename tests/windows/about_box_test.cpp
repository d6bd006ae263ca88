// The About box's labels at 96 and 144 DPI: each as tall as a line of its own font, so no letter
// and no underline is cut, one below the other, within the panel, above the OK button; and Tab
// skips the credits memo.
#include "ui/win32/Unit2.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

// The label's place in the box's client area.
RECT PlaceOf(HWND control, HWND box)
{
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

int FontLineHeight(HWND control)
{
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return static_cast<int>(metrics.tmHeight);
}

TEST(AboutBox, LabelsAreAsTallAsTheirFontsLinesAtEveryDpi)
{
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    TForm2 box;
    for (const UINT dpi : {96u, 144u}) {
        RECT frame{};
        GetWindowRect(box.Handle(), &frame);
        SendMessageW(box.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&frame));
        const RECT ok = PlaceOf(box.BitBtn1, box.Handle());
        RECT client{};
        GetClientRect(box.Handle(), &client);
        const RECT tagline = PlaceOf(box.Label2, box.Handle());
        const RECT address = PlaceOf(box.Label3, box.Handle());
        EXPECT_GE(tagline.bottom - tagline.top, FontLineHeight(box.Label2)) << dpi << " DPI";
        EXPECT_GE(address.bottom - address.top, FontLineHeight(box.Label3)) << dpi << " DPI";
        EXPECT_GE(address.top, tagline.bottom) << dpi << " DPI";
        EXPECT_GE(tagline.top, PlaceOf(box.Memo1, box.Handle()).bottom) << dpi << " DPI";
        EXPECT_LT(address.bottom, ok.top - MulDiv(2, static_cast<int>(dpi), 96)) << dpi << " DPI";
        EXPECT_LE(ok.bottom, client.bottom) << dpi << " DPI";
    }
    EXPECT_FALSE(GetWindowLongPtrW(box.Memo1, GWL_STYLE) & WS_TABSTOP) << "Tab would select the credits";
}

} // namespace
