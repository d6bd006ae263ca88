#include "engine/io/wide_text.h"

#include <windows.h>

namespace fileio {
namespace {

std::wstring WidenedWith(std::string_view text, DWORD flags)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int size = ::MultiByteToWideChar(CP_UTF8, flags, text.data(), length, nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, flags, text.data(), length, wide.data(), size);
    return wide;
}

} // namespace

std::wstring Widened(std::string_view text)
{
    return WidenedWith(text, 0);
}

std::wstring WidenedExactly(std::string_view text)
{
    return WidenedWith(text, MB_ERR_INVALID_CHARS);
}

std::string Narrowed(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

} // namespace fileio
