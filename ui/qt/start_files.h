// What `torvex2 FILE` puts into the window: the desktop's "Open with Torvex2" starts the program
// with the file's path, and the window opens ready to use it.
#pragma once

#include <QString>
#include <QStringList>

class TForm1;

struct StartFiles {
    QString target; // for "File to patch", empty when none was given
    QString patch;  // for "IPS patch", empty when none was given
};

// The first argument the desktop takes for an IPS patch (by its name, and by its first bytes when
// the name tells nothing and the file exists) becomes the patch; the first other one the file to
// patch; any further ones and empty ones are passed over. A file need not exist: its path is
// taken as it stands, for the command to report.
StartFiles StartFilesFromArguments(const QStringList& arguments);

// Puts the files into the fields of the "Use IPS" page and shows that page. The recent-file lists
// are not touched: a path enters them only when a command has used it.
void ShowStartFiles(TForm1& window, const StartFiles& files);
