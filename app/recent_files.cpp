#include "app/recent_files.h"

#include <algorithm>
#include <cstddef>

namespace app {
namespace {

constexpr std::size_t kFullList = 8;

char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameFileName(std::string_view a, std::string_view b, FileNameCase fileNameCase)
{
    if (fileNameCase == FileNameCase::Sensitive)
        return a == b;
    return std::ranges::equal(a, b, [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

} // namespace

void UpdateRecentFiles(RecentList& list, std::string_view text, FileNameCase fileNameCase)
{
    const auto found = std::ranges::find_if(
        list, [&](const std::string& entry) { return SameFileName(entry, text, fileNameCase); });
    if (found != list.end()) {
        std::rotate(list.begin(), found, found + 1);
        return;
    }
    if (list.size() >= kFullList)
        list.erase(list.begin() + (kFullList - 1));
    list.emplace_back(text);
}

} // namespace app
