#include "app/throttled_status_panel.h"

namespace app {

ThrottledStatusPanel::ThrottledStatusPanel() : throttle_(std::chrono::milliseconds(20)) {}

void ThrottledStatusPanel::SetText(std::string_view text)
{
    if (text.empty() && !drawn_)
        Refresh();
    text_.assign(text);
    isProgress_ = false;
    drawn_ = false;
    if (text.empty() || throttle_.Look())
        Refresh();
}

// The engine lets the window handle its events right after every progress report, so the report
// itself only keeps the numbers and the next ProcessMessages decides whether to draw them.
void ThrottledStatusPanel::SetProgress(std::int64_t done, std::int64_t total)
{
    done_ = done;
    total_ = total;
    isProgress_ = true;
    drawn_ = false;
}

void ThrottledStatusPanel::ProcessMessages()
{
    if (throttle_.Tick())
        Refresh();
}

void ThrottledStatusPanel::Refresh()
{
    if (!drawn_) {
        Show(isProgress_ ? FormatProgress(done_, total_) : text_);
        drawn_ = true;
    }
    HandlePendingEvents();
    throttle_.Drawn();
}

} // namespace app
