// The frame timer's wait on a simulated clock: the cap holds, frames start
// close to their deadlines, and the wait sleeps rather than spins.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/timer.h"

namespace {

struct TWaitCase {
  const char* name;
  int64_t oversleepUs;  // how late every sleep of the machine wakes
  int64_t workUs;       // what one frame costs
  int ticksPerSecond;
};

const TWaitCase kWaitCases[] = {
    {"exact sleeps", 0, 500, 120},
    {"late wakes of a virtual machine", 150, 2000, 120},
    {"very late wakes", 2500, 1000, 120},
    {"frames slower than the cap", 0, 10000, 100},
};

TEST(FrameTimerWait, TicksPerSimulatedSecondWithShortSpins) {
  for (const TWaitCase& c : kWaitCases) {
    SCOPED_TRACE(c.name);
    TSimulatedClock clock;
    clock.OversleepUs = c.oversleepUs;
    TOmegaTimer timer;
    timer.SetClock(&clock);
    timer.Enabled = true;
    std::vector<int64_t> starts, lateness;
    timer.OnTimer = [&](TOmegaTimer* t) {
      starts.push_back(clock.Now);
      lateness.push_back(t->LastLatenessUs());
      clock.Now += c.workUs;
    };
    // The first two seconds let the wait learn the machine; the third counts.
    int64_t spunBefore = 0;
    while (clock.Now < 3'000'000) {
      if (clock.Now < 2'000'000) spunBefore = clock.SpunUs;
      timer.Idle();
    }
    const auto first = std::lower_bound(starts.begin(), starts.end(), 2'000'000);
    const auto last = std::lower_bound(starts.begin(), starts.end(), 3'000'000);
    EXPECT_EQ(last - first, c.ticksPerSecond);
    for (auto it = first + 1; it < last; ++it)
      ASSERT_GE(*it - *(it - 1), std::min<int64_t>(8333, c.workUs)) << "burst at " << *it;
    if (c.workUs < 8333) {
      const size_t from = size_t(first - starts.begin()), to = size_t(last - starts.begin());
      for (size_t i = from; i < to; ++i) ASSERT_LE(lateness[i], 500) << "frame at " << starts[i];
      // At most 2% of the second went into spinning.
      EXPECT_LE(clock.SpunUs - spunBefore, 20'000);
    }
  }
}

}  // namespace
