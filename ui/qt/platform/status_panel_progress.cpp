#include "status_panel_progress.h"

#include <QCoreApplication>
#include <QLabel>

namespace platform {

StatusPanelProgress::StatusPanelProgress(QLabel* panel)
    : panel_(panel), throttle_(std::chrono::milliseconds(20))
{
}

void StatusPanelProgress::SetText(std::string_view text)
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
        panel_->setText(QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
        drawn_ = true;
    }
    QCoreApplication::processEvents();
    throttle_.Drawn();
}

} // namespace platform
