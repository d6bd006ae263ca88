// Dropping files from the desktop onto a path field, as a shortcut for its browse button.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QWidget;

// What the window makes of a drop of local files (their paths' bytes, in the drag's order): whether it
// takes them, asked while the drag is on its way so the cursor tells; and the drop itself.
struct FileDropRule {
    std::function<bool(const std::vector<std::string>& paths)> takes;
    std::function<void(const std::vector<std::string>& paths)> drop;
};

// Lets dropArea, field and field's line edit (when field is given) take drops of local files that
// rule takes; a widget inside dropArea that takes no drops of its own hands them on. Anything
// else is refused while it is still being dragged: a remote URL, plain text, and a drag whose
// source only offers to move (the file stays where it is). The handler is owned by dropArea.
// Call it once field is editable; a line edit set on field later is not covered.
void AcceptFileDrops(QWidget* dropArea, QComboBox* field, FileDropRule rule);
