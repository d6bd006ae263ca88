// Where the two windows' controls stand: places and sizes in pixels at 96 dots per inch, a place
// being left, top within the parent's client area. Each view scales them for its screen.
#pragma once

#include "app/file_dialogs.h"
#include "app/path_field.h"
#include "app/pictures.h"
#include "app/window_controls.h"

#include <array>

namespace app {

struct Point {
    int left = 0;
    int top = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    constexpr int Right() const { return left + width; }
    constexpr int Bottom() const { return top + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class Page { UseIps, MakeIps }; // TabSheet1, TabSheet2, in tab order

// The main window, Form1.
namespace form1 {
inline constexpr Size kClient{300, 227}; // below the menu bar
inline constexpr Point kDesignedPlace{314, 224};
inline constexpr Rect kBevel1{0, 0, 297, 2};
inline constexpr Rect kPageControl1{4, 6, 293, 197};
inline constexpr int kStatusBarHeight = 19; // along the client area's bottom edge
// Status panels 0 and 1; panel 2 takes the rest of the width.
inline constexpr std::array<int, 2> kStatusPanelWidths{50, 100};

// Within a tab page: a group box around a path field and its browse button.
inline constexpr Rect kGroupBox{0, 0, 281, 41}; // moved down to the row's top
inline constexpr Rect kPathField{8, 16, 241, 22};    // within the group box
inline constexpr Rect kSpeedButton{252, 16, 23, 22}; // within the group box
inline constexpr Rect kCheckBox1{8, 16, 113, 17};    // within GroupBox6
inline constexpr int kGroupBox6Top = 96;
inline constexpr Rect kCommandButton{168, 144, 107, 25}; // BitBtn1, BitBtn2, bold

// One row per path field, in the order of PathField: its page, the group box around it, the
// group box's top in the page, its browse button's picture and the dialog that button opens.
struct PathGroupRow {
    PathField field;
    Page page;
    Control groupBox;
    int top;
    Picture buttonPicture;
    Dialog dialog;
};
inline constexpr std::array<PathGroupRow, kPathFieldCount> kPathGroups{{
    {PathField::FileToPatch, Page::UseIps, Control::GroupBox1, 0, Picture::OpenFolder, Dialog::OpenDialog1},
    {PathField::PatchToApply, Page::UseIps, Control::GroupBox2, 48, Picture::OpenFolder, Dialog::OpenDialog2},
    {PathField::CurrentFile, Page::MakeIps, Control::GroupBox3, 0, Picture::OpenFolder, Dialog::OpenDialog1},
    {PathField::OriginalFile, Page::MakeIps, Control::GroupBox4, 48, Picture::OpenFolder, Dialog::OpenDialog1},
    {PathField::PatchToWrite, Page::MakeIps, Control::GroupBox5, 96, Picture::FloppyDisk, Dialog::SaveDialog1},
}};
static_assert([] {
    for (std::size_t i = 0; i < kPathGroups.size(); ++i)
        if (Index(kPathGroups[i].field) != i)
            return false;
    return true;
}(), "one row per path field, in the enum's order");

constexpr const PathGroupRow& PathGroupOf(PathField field)
{
    return kPathGroups[Index(field)];
}

// The command button of each page, in the order of Page.
struct CommandButtonRow {
    Control button;
    Picture picture;
};
inline constexpr std::array<CommandButtonRow, 2> kCommandButtons{{
    {Control::BitBtn1, Picture::TriangleRight},
    {Control::BitBtn2, Picture::TriangleDown},
}};
} // namespace form1

// The About box, Form2.
namespace form2 {
inline constexpr Size kClient{207, 182};
inline constexpr Rect kBitBtn1{64, 152, 75, 25};
inline constexpr Picture kBitBtn1Picture = Picture::Tick;
inline constexpr Rect kPanel1{8, 8, 193, 137}; // a double sunken frame
// On Panel1.
inline constexpr Point kLabel1{8, 8}; // sized to its text
inline constexpr Rect kMemo1{10, 57, 175, 32};
inline constexpr Rect kLabel2{8, 96, 177, 13};
inline constexpr Rect kLabel3{8, 112, 177, 14};
inline constexpr int kLabel1FontHeight = 37;

// Colours as red, green, blue.
struct Colour {
    int red;
    int green;
    int blue;
};
inline constexpr Colour kLabel1Colour{0, 128, 0};
inline constexpr Colour kLabel2Colour{255, 0, 0};
inline constexpr Colour kLabel3Colour{0, 0, 255};
} // namespace form2

} // namespace app
