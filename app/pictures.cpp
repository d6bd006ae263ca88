#include "app/pictures.h"

namespace app {
namespace {

// Each file defines one array under its own name.
#include "app/pictures/about.xpm"
#include "app/pictures/floppy_disk.xpm"
#include "app/pictures/letter_e.xpm"
#include "app/pictures/letter_ko_kai.xpm"
#include "app/pictures/open_folder.xpm"
#include "app/pictures/tick.xpm"
#include "app/pictures/triangle_down.xpm"
#include "app/pictures/triangle_right.xpm"

} // namespace

std::span<const char* const> XpmOf(Picture picture)
{
    switch (picture) {
    case Picture::About: return about;
    case Picture::FloppyDisk: return floppy_disk;
    case Picture::LetterE: return letter_e;
    case Picture::LetterKoKai: return letter_ko_kai;
    case Picture::OpenFolder: return open_folder;
    case Picture::Tick: return tick;
    case Picture::TriangleDown: return triangle_down;
    case Picture::TriangleRight: return triangle_right;
    }
    return open_folder;
}

} // namespace app
