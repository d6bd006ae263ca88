// The window's three file dialogs. Each is made once and remembers the name last chosen through
// it, which it offers again; the first time it opens in the process's current folder.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class FileDialog {
public:
    enum class Kind { Open, Save };

    // filter as the common dialog takes it: pairs of a shown name and a pattern.
    FileDialog(Kind kind, std::vector<std::wstring> filter);

    // True when the user confirmed a file; FileName then holds it.
    bool Execute(HWND owner);
    std::string FileName() const; // the full path, UTF-8

private:
    Kind kind_;
    std::wstring filter_; // the pairs joined by nul characters
    std::wstring fileName_;
};
