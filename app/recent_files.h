// The recent-file rule of a path field's drop-down list, apart from any widget.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

using RecentList = std::vector<std::string>; // paths as the file layer spells them, the top entry first

enum class FileNameCase { Sensitive, Insensitive };

// Whether two paths that differ only in letter case name the same file: on Windows they do, on
// the file systems of Linux they name two files.
#ifdef _WIN32
inline constexpr FileNameCase kFileNameCase = FileNameCase::Insensitive;
#else
inline constexpr FileNameCase kFileNameCase = FileNameCase::Sensitive;
#endif

// Records text in list after a successful command. An entry equal to text (the first from the
// top, letter case compared as fileNameCase says; ignoring case folds the letters A to Z only)
// moves to the top and keeps its own letters; otherwise, when the list holds 8 or more entries,
// the eighth goes, and text is appended at the bottom.
void UpdateRecentFiles(RecentList& list, std::string_view text, FileNameCase fileNameCase = kFileNameCase);

} // namespace app
