/*
 * Builds the font, asking for a sans-serif face where Loma is missing.
 */
#include "ui/qt/window_font.h"

QFont WindowFont()
{
    QFont font(QStringLiteral("Loma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}
