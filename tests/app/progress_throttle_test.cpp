#include "app/progress_throttle.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using app::ProgressThrottle;

// A clock that moves only when told and counts how often it is read.
struct FakeClock {
    ProgressThrottle::Clock::time_point now = ProgressThrottle::Clock::time_point{} + 1h;
    long reads = 0;
    ProgressThrottle::Now Reader()
    {
        return [this] {
            ++reads;
            return now;
        };
    }
};

// Draws the panel whenever the throttle says so; counts the draws.
long RunReports(ProgressThrottle& throttle, FakeClock& clock, long reports,
                ProgressThrottle::Clock::duration apart)
{
    long draws = 0;
    for (long i = 0; i < reports; ++i) {
        clock.now += apart;
        if (throttle.Tick()) {
            throttle.Drawn();
            ++draws;
        }
    }
    return draws;
}

TEST(ProgressThrottle, TheFirstReportDrawsThenOnlyOnceAnIntervalHasPassed)
{
    FakeClock clock;
    ProgressThrottle throttle(50ms, clock.Reader());
    EXPECT_TRUE(throttle.Tick());
    throttle.Drawn();
    clock.now += 30ms;
    EXPECT_FALSE(throttle.Tick());
    EXPECT_FALSE(throttle.Look());
    clock.now += 20ms;
    EXPECT_TRUE(throttle.Look());
}

// A dense patch reports once per record, a microsecond apart: the clock must be read far less
// often than that while the panel is still drawn once per interval. A slow run, one report every
// 30 ms, must still draw at about every other report.
TEST(ProgressThrottle, ReadsTheClockRarelyInAFloodAndKeepsTheDrawRateWhenReportsAreSlow)
{
    struct Case {
        long reports;
        ProgressThrottle::Clock::duration apart;
        long fewestDraws, mostDraws, mostReads;
    };
    const Case cases[] = {
        {2'000'000, 1us, 37, 41, 20'000}, // two seconds of reports 1 us apart, 50 ms interval
        {100, 30ms, 49, 51, 250},         // three seconds of reports 30 ms apart
    };
    for (const Case& c : cases) {
        FakeClock clock;
        ProgressThrottle throttle(50ms, clock.Reader());
        const long draws = RunReports(throttle, clock, c.reports, c.apart);
        EXPECT_GE(draws, c.fewestDraws) << c.reports;
        EXPECT_LE(draws, c.mostDraws) << c.reports;
        EXPECT_LE(clock.reads, c.mostReads) << c.reports;
    }
}

} // namespace
