// The recent-file rule of a path field's drop-down list, apart from any widget.
#pragma once

#include <QString>
#include <QStringList>

// Records text in list after a successful command. An entry equal to text ignoring letter case
// (the first from the top) moves to the top and keeps its own letters; otherwise, when the list
// holds 8 or more entries, the eighth goes, and text is appended at the bottom.
void UpdateRecentFiles(QStringList& list, const QString& text);
