// The recent-file rule of a path field's drop-down list, apart from any widget.
#pragma once

#include <QString>
#include <QStringList>

// Whether two paths that differ only in letter case name the same file: on Windows they do, on
// the file systems of Linux they name two files.
#ifdef Q_OS_WIN
inline constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseInsensitive;
#else
inline constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
#endif

// Records text in list after a successful command. An entry equal to text (the first from the
// top, letter case compared as fileNameCase says) moves to the top and keeps its own letters;
// otherwise, when the list holds 8 or more entries, the eighth goes, and text is appended at the
// bottom.
void UpdateRecentFiles(QStringList& list, const QString& text, Qt::CaseSensitivity fileNameCase = kFileNameCase);
