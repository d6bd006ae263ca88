// The 16 x 16 pictures of the buttons and menu items, as XPM images, which every toolkit reads.
#pragma once

#include <span>

namespace app {

enum class Picture { About, FloppyDisk, LetterE, LetterKoKai, OpenFolder, Tick, TriangleDown, TriangleRight };

// The picture's XPM lines: the header, the colours, then one line per row of pixels.
std::span<const char* const> XpmOf(Picture picture);

} // namespace app
