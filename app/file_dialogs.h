// The main window's three file dialogs: what each asks for and which files it offers. Each dialog
// is made once and offers again the name last chosen through it; two browse buttons may share one.
#pragma once

#include "engine/text.h"

#include <array>
#include <span>
#include <string_view>

namespace app {

enum class Dialog { OpenDialog1, OpenDialog2, SaveDialog1 };

enum class DialogKind {
    Open, // the file and its folder must exist
    Save, // the folder must exist; an existing file is taken without asking
};

// One entry of a dialog's file-type list: its name and the extensions it shows, none meaning
// every file.
struct FileFilter {
    Text name;
    std::span<const std::string_view> extensions;
};

namespace filters {
inline constexpr std::array<std::string_view, 3> kPatchExtensions{"ips", "bps", "ups"};
inline constexpr FileFilter kPatches{{"Patches", "ตัวแพตช์"}, kPatchExtensions};
inline constexpr FileFilter kIps{{"IPS patch files", "แฟ้มตัว IPS"}, std::span(kPatchExtensions).subspan(0, 1)};
inline constexpr FileFilter kBps{{"BPS patch files", "แฟ้มตัว BPS"}, std::span(kPatchExtensions).subspan(1, 1)};
inline constexpr FileFilter kUps{{"UPS patch files", "แฟ้มตัว UPS"}, std::span(kPatchExtensions).subspan(2, 1)};
inline constexpr FileFilter kAllFiles{{"All files", "แฟ้มทั้งหมด"}, {}};

inline constexpr std::array<FileFilter, 1> kAnyFile{kAllFiles};
inline constexpr std::array<FileFilter, 5> kPatchToRead{kPatches, kIps, kBps, kUps, kAllFiles};
inline constexpr std::array<FileFilter, 3> kPatchToWrite{kIps, kBps, kUps};
} // namespace filters

struct DialogRow {
    Dialog dialog;
    DialogKind kind;
    std::span<const FileFilter> filters; // the first is selected when the dialog opens
    std::string_view defaultExtension;   // added to a name typed without one; empty for none
};

inline constexpr std::array<DialogRow, 3> kDialogs{{
    {Dialog::OpenDialog1, DialogKind::Open, filters::kAnyFile, ""},
    {Dialog::OpenDialog2, DialogKind::Open, filters::kPatchToRead, ""},
    {Dialog::SaveDialog1, DialogKind::Save, filters::kPatchToWrite, "ips"},
}};
static_assert([] {
    for (std::size_t i = 0; i < kDialogs.size(); ++i)
        if (static_cast<std::size_t>(kDialogs[i].dialog) != i)
            return false;
    return true;
}(), "one row per dialog, in the enum's order");

constexpr const DialogRow& DialogOf(Dialog dialog)
{
    return kDialogs[static_cast<std::size_t>(dialog)];
}

} // namespace app
