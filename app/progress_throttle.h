// When a panel that the engine reports to should draw.
//
// Applying a dense patch reports progress millions of times, a microsecond or less apart, while
// drawing costs far more than a report. A panel therefore keeps only the latest report and asks
// the throttle whether to draw it: the first time, and then once an interval has passed since
// the last draw. Even reading the clock on every report would cost more than the records
// themselves, so the throttle reads it only every few reports, the fewer the faster they come.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace app {

class ProgressThrottle {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>; // tests give a clock that moves when told

    explicit ProgressThrottle(Clock::duration interval, Now now = Clock::now);

    // Counts one report; true when it is time to draw. Between looks at the clock it is false.
    bool Tick();
    // Looks at the clock now, whatever the count: true when it is time to draw.
    bool Look();
    // Records that the panel has just drawn.
    void Drawn();

private:
    Clock::duration interval_;
    Now now_;
    bool everDrawn_ = false;
    std::uint32_t reportsBetweenLooks_ = 1;
    std::uint32_t reportsUntilLook_ = 1;
    Clock::time_point lastLook_{};
    Clock::time_point lastDraw_{};
};

} // namespace app
