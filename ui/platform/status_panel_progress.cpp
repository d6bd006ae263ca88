#include "status_panel_progress.h"

#include <QCoreApplication>
#include <QLabel>

#include <ctime>

namespace platform {
namespace {

constexpr std::int64_t kRefreshIntervalMs = 20;

// The coarse clock costs a few nanoseconds and ticks every few milliseconds, which is all a
// 20 ms interval needs; it is read at every call of the engine.
std::int64_t CoarseMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

} // namespace

StatusPanelProgress::StatusPanelProgress(QLabel* panel) : panel_(panel) {}

void StatusPanelProgress::SetText(std::string_view text)
{
    if (text.empty() && !drawn_)
        Refresh();
    text_.assign(text);
    isProgress_ = false;
    drawn_ = false;
    if (text.empty() || Due())
        Refresh();
}

void StatusPanelProgress::SetProgress(std::int64_t done, std::int64_t total)
{
    done_ = done;
    total_ = total;
    isProgress_ = true;
    drawn_ = false;
    if (Due())
        Refresh();
}

void StatusPanelProgress::ProcessMessages()
{
    if (Due())
        Refresh();
}

bool StatusPanelProgress::Due() const
{
    return !refreshed_ || CoarseMilliseconds() - lastRefreshMs_ >= kRefreshIntervalMs;
}

void StatusPanelProgress::Refresh()
{
    if (!drawn_) {
        const std::string shown = isProgress_ ? FormatProgress(done_, total_) : text_;
        panel_->setText(QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
        drawn_ = true;
    }
    QCoreApplication::processEvents();
    refreshed_ = true;
    lastRefreshMs_ = CoarseMilliseconds();
}

} // namespace platform
