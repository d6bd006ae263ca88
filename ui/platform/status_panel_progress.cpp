#include "status_panel_progress.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>
#include <ctime>

namespace platform {
namespace {

constexpr std::int64_t kRefreshIntervalMs = 20;
constexpr std::uint32_t kMostCallsBetweenLooks = 1024;

// The coarse clock ticks every few milliseconds, which is all a 20 ms interval needs. Even so,
// reading it costs as much as applying a small record, so it is read only every few calls.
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
    if (!refreshed_) {
        Refresh();
        return;
    }
    if (--callsUntilLook_ > 0)
        return;
    if (Due())
        Refresh();
}

// Calls that come faster than the clock ticks look at it ever more rarely, up to once every
// kMostCallsBetweenLooks; a call that finds time has passed looks again at the next call, so a
// slow run (a chunk of a large comparison per call) still refreshes every interval.
bool StatusPanelProgress::Due()
{
    const std::int64_t now = CoarseMilliseconds();
    if (now == lastLookMs_)
        callsBetweenLooks_ = std::min(callsBetweenLooks_ * 2, kMostCallsBetweenLooks);
    else
        callsBetweenLooks_ = 1;
    callsUntilLook_ = callsBetweenLooks_;
    lastLookMs_ = now;
    return !refreshed_ || now - lastRefreshMs_ >= kRefreshIntervalMs;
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
