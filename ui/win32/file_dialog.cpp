#include "ui/win32/file_dialog.h"

#include "ui/win32/wide_text.h"

#include <commdlg.h>

namespace {

// Long paths included: the dialog fills the buffer it is given.
constexpr std::size_t kLongestPath = 32768;

} // namespace

FileDialog::FileDialog(Kind kind, std::vector<std::wstring> filter) : kind_(kind)
{
    for (const std::wstring& part : filter) {
        filter_ += part;
        filter_ += L'\0';
    }
    filter_ += L'\0';
}

bool FileDialog::Execute(HWND owner)
{
    std::wstring buffer = fileName_;
    buffer.resize(kLongestPath, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter_.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrInitialDir = fileName_.empty() ? L"." : nullptr;
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    bool confirmed = false;
    if (kind_ == Kind::Open) {
        dialog.Flags |= OFN_FILEMUSTEXIST;
        confirmed = GetOpenFileNameW(&dialog) != FALSE;
    } else {
        confirmed = GetSaveFileNameW(&dialog) != FALSE;
    }
    if (!confirmed)
        return false;
    fileName_.assign(buffer.c_str());
    return true;
}

std::string FileDialog::FileName() const
{
    return Narrowed(fileName_);
}
