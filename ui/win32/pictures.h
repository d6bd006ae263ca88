// The buttons' and menus' 16 x 16 pictures, the same XPM images the Qt window shows, made into
// Win32 bitmaps with an alpha channel.
#pragma once

#include "ui/win32/gdi_handles.h"

enum class Picture { About, FloppyDisk, LetterE, LetterKoKai, OpenFolder, Tick, TriangleDown, TriangleRight };

// The picture scaled for dpi (16 pixels at 96 DPI, whole pixels repeated), transparent where the
// XPM says "None" and wherever it has the colour of its lower-left pixel.
Bitmap PictureBitmap(Picture picture, UINT dpi);
// The same in an image list of one image, for a button.
ImageList PictureImageList(Picture picture, UINT dpi);
