// What the window changes in Qt's own look so that its controls fit the places they were given:
// Thai needs a tall line, which would leave the tab pages too short and push the group boxes'
// titles into their fields.
#pragma once

#include <QString>

class QStyle;

// A style for a tab bar with less room above and below the captions; owned by the application.
QStyle* CompactTabStyle();

// Group boxes drawn as a frame with the title set into its top edge, in the window's font.
QString GroupBoxStyleSheet();
