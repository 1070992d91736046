// Frame timer, ticked from the application's idle processing. The cap is a
// fixed deadline per frame, so the rate never exceeds MaxFPS.
#pragma once
#include <cstdint>
#include <functional>

// Pure pacing logic, clock given from outside (testable without waiting).
class TFramePacer {
 public:
  explicit TFramePacer(int maxFps = 120);
  void SetMaxFps(int fps);
  // Time in microseconds; true when a frame is due now (and books it).
  bool Due(int64_t nowUs);
  // Microseconds until the next frame is due (0 when due).
  int64_t Remaining(int64_t nowUs) const;
  int64_t PeriodUs() const { return periodUs_; }

 private:
  int64_t DeadlineAfter(int64_t frames) const;
  int fps_ = 120;
  int64_t periodUs_;      // rounded up
  int64_t anchor_ = 0;    // deadlines run anchor_ + k * 1 s / fps_
  int64_t booked_ = 0;    // k of the next deadline
  int64_t next_ = -1;
};

class TOmegaTimer {
 public:
  bool Enabled = false;
  int MaxFPS = 120, MinFPS = 10, TargetFPS = 0;
  std::function<void(TOmegaTimer*)> OnTimer;
  // Called by the idle loop: waits until the next frame is due, then ticks.
  void Idle();
  // Ticks once now (headless stepping).
  void TickNow();

 private:
  TFramePacer pacer_;
};
