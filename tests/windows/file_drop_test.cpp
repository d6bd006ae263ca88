// Files dropped on the Win32 window, made in the test's own process: a drop anywhere goes by the
// page and the files' kinds, as the presenter's rule says, through the window's own handling of
// WM_DROPFILES. With TORVEX2_DROP_SCREENSHOT set, the window after a drop is saved there as a BMP.
#include "ui/win32/Unit1.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::wstring TempFolder()
{
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    const std::wstring folder = std::wstring(base) + L"torvex2-drop-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// A drop of files at a place in the window's client area, as the shell hands it over.
HDROP DropOf(POINT at, const std::vector<std::wstring>& files)
{
    std::size_t characters = 1;
    for (const std::wstring& file : files)
        characters += file.size() + 1;
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = at;
    drop->fWide = TRUE;
    auto* list = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
    for (const std::wstring& file : files) {
        file.copy(list, file.size());
        list += file.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// The middle of control, in the client area of window.
POINT MiddleOf(HWND control, HWND window)
{
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

std::wstring TextOf(HWND control)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SaveBitmap(HWND window, const char* path)
{
    RECT area{};
    GetWindowRect(window, &area);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const int stride = (width * 3 + 3) & ~3;
    std::string pixels(static_cast<std::size_t>(stride) * height, '\0');
    GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof header + pixels.size()), 0, 0,
                          sizeof(BITMAPFILEHEADER) + sizeof header};
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out << pixels;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST(FileDrop, FilesDroppedAnywhereOnUseIpsGoWhereTheirKindsFit)
{
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    const std::wstring folder = TempFolder();
    const std::wstring game = folder + L"\\game.bin";
    const std::wstring bps = folder + L"\\fix.bps";
    const std::wstring ips = folder + L"\\named-like-a-rom.sfc";
    WriteBytes(game, "not a patch");
    WriteBytes(bps, std::string("BPS1\x80\x80\x80", 7) + std::string(12, '\0'));
    WriteBytes(ips, "PATCHEOF");

    TForm1 form(fileio::PlatformFileSystem(), "drop-test-settings.ini");
    ShowWindow(form.Handle(), SW_SHOW);
    UpdateWindow(form.Handle());

    // Both at once, on the status bar, far from any field: the patch by its first bytes.
    SendMessageW(form.Handle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(DropOf(MiddleOf(form.StatusBar1, form.Handle()), {bps, game})), 0);
    EXPECT_EQ(TextOf(form.ComboBox1), game);
    EXPECT_EQ(TextOf(form.ComboBox2), bps);
    if (const char* shot = std::getenv("TORVEX2_DROP_SCREENSHOT")) {
        RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SaveBitmap(form.Handle(), shot);
    }

    // A patch dropped on "File to patch" still goes to the patch field, whatever its name.
    SendMessageW(form.Handle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(DropOf(MiddleOf(form.GroupBox1, form.Handle()), {ips})), 0);
    EXPECT_EQ(TextOf(form.ComboBox2), ips);
    EXPECT_EQ(TextOf(form.ComboBox1), game);

    DeleteFileW(game.c_str());
    DeleteFileW(bps.c_str());
    DeleteFileW(ips.c_str());
    RemoveDirectoryW(folder.c_str());
}

} // namespace
