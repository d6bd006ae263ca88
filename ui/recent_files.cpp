/*
 * Keeps a short list of paths in which a repeated entry moves to the front, while a new one goes
 * to the end.
 */
#include "recent_files.h"

#include <algorithm>

namespace {
constexpr qsizetype kFullList = 8;
}

void UpdateRecentFiles(QStringList& list, const QString& text, Qt::CaseSensitivity fileNameCase)
{
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const QString& entry) {
        return entry.compare(text, fileNameCase) == 0;
    });
    if (found != list.cend()) {
        list.move(found - list.cbegin(), 0);
        return;
    }
    // The eighth entry has index 7.
    if (list.size() >= kFullList)
        list.removeAt(kFullList - 1);
    list.append(text);
}
