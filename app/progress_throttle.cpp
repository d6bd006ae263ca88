#include "app/progress_throttle.h"

#include <algorithm>
#include <utility>

namespace app {
namespace {

using namespace std::chrono_literals;

// Looks closer together than this are wasted: the clock is read half as often from then on.
constexpr auto kQuickLook = 1ms;
constexpr std::uint32_t kMostReportsBetweenLooks = 1024;

} // namespace

ProgressThrottle::ProgressThrottle(Clock::duration interval, Now now)
    : interval_(interval), now_(std::move(now))
{
}

bool ProgressThrottle::Tick()
{
    if (--reportsUntilLook_ > 0)
        return false;
    return Look();
}

// Reports that come faster than kQuickLook look ever more rarely; once a look finds a whole
// interval gone, the next report looks again, so a slow run (a chunk of a large comparison per
// report) still draws every interval.
bool ProgressThrottle::Look()
{
    const Clock::time_point now = now_();
    if (now - lastLook_ < kQuickLook)
        reportsBetweenLooks_ = std::min(reportsBetweenLooks_ * 2, kMostReportsBetweenLooks);
    else if (now - lastLook_ >= interval_)
        reportsBetweenLooks_ = 1;
    reportsUntilLook_ = reportsBetweenLooks_;
    lastLook_ = now;
    return !everDrawn_ || now - lastDraw_ >= interval_;
}

void ProgressThrottle::Drawn()
{
    everDrawn_ = true;
    lastDraw_ = now_();
}

} // namespace app
