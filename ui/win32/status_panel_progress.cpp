#include "status_panel_progress.h"

#include "message_pump.h"
#include "wide_text.h"

#include <commctrl.h>

StatusPanelProgress::StatusPanelProgress(HWND statusBar, int panel)
    : statusBar_(statusBar), panel_(panel), throttle_(std::chrono::milliseconds(20))
{
}

void StatusPanelProgress::SetText(std::string_view text)
{
    text_.assign(text);
    isProgress_ = false;
    drawn_ = false;
    // The empty text at the end must show, or the last progress would stay on the bar.
    if (text.empty() || throttle_.Look())
        Refresh();
}

// The engine lets the window handle its messages right after every progress report, so the
// report only keeps the numbers and the next ProcessMessages decides whether to draw them.
void StatusPanelProgress::SetProgress(std::int64_t done, std::int64_t total)
{
    done_ = done;
    total_ = total;
    isProgress_ = true;
    drawn_ = false;
}

void StatusPanelProgress::ProcessMessages()
{
    if (throttle_.Tick())
        Refresh();
}

void StatusPanelProgress::Refresh()
{
    if (!drawn_) {
        const std::string shown = isProgress_ ? FormatProgress(done_, total_) : text_;
        SendMessageW(statusBar_, SB_SETTEXTW, static_cast<WPARAM>(panel_),
                     reinterpret_cast<LPARAM>(Widened(shown).c_str()));
        drawn_ = true;
    }
    ProcessPendingMessages();
    throttle_.Drawn();
}
