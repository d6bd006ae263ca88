// The window's five path fields, each with its recent-file list: two on the "Use IPS" page, three
// on the "Make IPS" page.
#pragma once

#include <cstddef>

namespace app {

enum class PathField {
    FileToPatch,  // ComboBox1
    PatchToApply, // ComboBox2
    CurrentFile,  // ComboBox3
    OriginalFile, // ComboBox4
    PatchToWrite, // ComboBox5
};
inline constexpr std::size_t kPathFieldCount = 5;

inline constexpr std::size_t Index(PathField field)
{
    return static_cast<std::size_t>(field);
}

} // namespace app
