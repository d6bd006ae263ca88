#include "recent_files.h"

#include <algorithm>

namespace {
constexpr qsizetype kFullList = 8;
}

void UpdateRecentFiles(QStringList& list, const QString& text)
{
    const auto found = std::find_if(list.cbegin(), list.cend(), [&text](const QString& entry) {
        return entry.compare(text, Qt::CaseInsensitive) == 0;
    });
    if (found != list.cend()) {
        list.move(found - list.cbegin(), 0);
        return;
    }
    if (list.size() >= kFullList)
        list.removeAt(kFullList - 1);
    list.append(text);
}
