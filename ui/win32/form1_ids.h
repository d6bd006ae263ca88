// What the main window's files share: its window classes and style, the controls' identifiers,
// and the tables that tie the application layer's rows to the window's members.
#pragma once

#include "app/menu_rows.h"
#include "app/path_field.h"
#include "ui/win32/Unit1.h"

#include <windows.h>

#include <array>

namespace form1 {

inline constexpr wchar_t kWindowClass[] = L"TForm1";
inline constexpr wchar_t kPageClass[] = L"TTabSheet";
inline constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// The controls' identifiers: a menu item's is kFirstMenuItem plus its app::MenuItem, a path
// field's and its browse button's are the first of theirs plus its app::PathField, a command
// button's the first plus its app::Page.
enum Id : int {
    kFirstMenuItem = 101,
    kFirstSpeedButton = 201,
    kFirstCommandButton = 211,
    kFirstComboBox = 221,
    kCheckBox1 = 231,
    kPageControl1 = 241,
    kOtherPage = 251, // Ctrl+Tab and Ctrl+Shift+Tab
};

constexpr int MenuItemId(app::MenuItem item)
{
    return kFirstMenuItem + static_cast<int>(item);
}

// The controls of each path field, in the order of app::PathField.
struct PathControls {
    HWND TForm1::*groupBox;
    HWND TForm1::*comboBox;
    HWND TForm1::*speedButton;
};
inline constexpr std::array<PathControls, app::kPathFieldCount> kPathControls{{
    {&TForm1::GroupBox1, &TForm1::ComboBox1, &TForm1::SpeedButton1},
    {&TForm1::GroupBox2, &TForm1::ComboBox2, &TForm1::SpeedButton2},
    {&TForm1::GroupBox3, &TForm1::ComboBox3, &TForm1::SpeedButton3},
    {&TForm1::GroupBox4, &TForm1::ComboBox4, &TForm1::SpeedButton4},
    {&TForm1::GroupBox5, &TForm1::ComboBox5, &TForm1::SpeedButton5},
}};

// The page and command button of each page, in the order of app::Page.
struct PageControls {
    HWND TForm1::*page;
    HWND TForm1::*button;
};
inline constexpr std::array<PageControls, 2> kPageControls{{
    {&TForm1::TabSheet1, &TForm1::BitBtn1},
    {&TForm1::TabSheet2, &TForm1::BitBtn2},
}};

// The menus, in the order of app::Menu.
inline constexpr std::array<HMENU TForm1::*, 3> kMenus{&TForm1::Language1, &TForm1::Options1, &TForm1::About1};

} // namespace form1
