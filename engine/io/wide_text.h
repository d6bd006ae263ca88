// UTF-8, which every layer holds its texts and paths in, and UTF-16, which Windows takes. Built
// for Windows only.
#pragma once

#include <string>
#include <string_view>

namespace fileio {

// Bytes that are not valid UTF-8 become U+FFFD: right for a text to show.
std::wstring Widened(std::string_view text);
// Empty when text is not valid UTF-8: a path that does not convert must name nothing, never a
// file whose name merely looks like it.
std::wstring WidenedExactly(std::string_view text);
std::string Narrowed(std::wstring_view text);

} // namespace fileio
