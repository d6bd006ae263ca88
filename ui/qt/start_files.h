// What `torvex2 FILE` puts into the window: the desktop's "Open with Torvex2" starts the program
// with the file's path, and the window opens ready to use it (TForm1::ShowStartFiles).
#pragma once

#include "app/start_arguments.h"

#include <string>
#include <vector>

// The application layer's start-file rule, with the desktop's file-type database telling a patch
// (by its name, and by its first bytes when the name tells nothing and the file exists). The
// arguments are the bytes the program was given.
app::StartFiles StartFilesFromArguments(fileio::FileSystem& files, const std::vector<std::string>& arguments);
