// The two modal boxes of the window: the simple message box and the error box. Both are
// captioned with Application::Title(), carry one OK button, are centred on the screen and
// return when the user has closed them.
#pragma once

#include <QString>

#include <functional>

namespace platform {

void ShowMessage(const QString& text); // no icon
void ShowError(const QString& text);   // the critical icon

// While a hook is set, both boxes call it instead of showing anything, so tests never block.
// An empty function puts the real boxes back.
using MessageBoxHook = std::function<void(const QString& caption, const QString& text)>;
void SetMessageBoxHook(MessageBoxHook hook);

} // namespace platform
