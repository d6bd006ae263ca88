// Dropping a file from the desktop onto a path field, as a shortcut for its browse button.
#pragma once

class QComboBox;
class QWidget;

// Lets dropArea, field and field's line edit take drops of one local file: the file's full path
// replaces the whole edit text of field, as a confirmed browse dialog would, and field's list is
// left alone. Of several files the first decides. Anything else is refused while it is still
// being dragged, so the cursor shows it will not land: a folder, a file that is gone, a remote
// URL, plain text, and a drag whose source only offers to move (the file stays where it is).
// The handler is owned by dropArea. Call it once field is editable; a line edit set on field
// later is not covered.
void AcceptFileDrops(QWidget* dropArea, QComboBox* field);
