// The font of both windows: Loma (Debian fonts-thai-tlwg) draws Latin and Thai alike, and at
// 11 pixels its Latin is about as wide as the 8-point font that the window's sizes were made for.
#pragma once

#include <QFont>

QFont WindowFont();
