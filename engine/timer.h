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

// Where the timer reads the time and waits.
class TTimerClock {
 public:
  virtual ~TTimerClock() = default;
  virtual int64_t NowUs() = 0;
  // Returns once the clock reads untilUs or later; may wake late, never early.
  virtual void SleepUntil(int64_t untilUs) = 0;
  virtual void SpinPause() {}  // one turn of a busy wait
};
TTimerClock& SystemTimerClock();  // monotonic, absolute-time sleeps

// A clock that moves only when slept or spun on (or set by hand), so that a
// test can run simulated seconds in no time.
class TSimulatedClock : public TTimerClock {
 public:
  int64_t Now = 0;
  int64_t SpinStepUs = 1;    // one turn of a busy wait
  int64_t OversleepUs = 0;   // every sleep wakes this much after its time
  int64_t SleptUs = 0, SpunUs = 0;  // where the waiting went
  int64_t NowUs() override { return Now; }
  void SleepUntil(int64_t untilUs) override;
  void SpinPause() override;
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
  void SetClock(TTimerClock* clock) { clock_ = clock; }  // null: the system's
  // How long after its deadline the last frame of Idle started.
  int64_t LastLatenessUs() const { return lateness_; }
  // How long before that deadline Idle was entered; 0 or less when the
  // frame before (with its events) ran past it, so that a late frame tells
  // a frame of the game that ran long from a wait that woke late.
  int64_t LastLeadUs() const { return lead_; }
  // Time woken before a deadline to spin the rest, fitted to how late the
  // sleeps of this machine wake.
  int64_t SpinMarginUs() const { return wakeLateUs_ + kSpinUs; }

 private:
  static constexpr int64_t kSpinUs = 100;      // spun beyond a typical late wake
  static constexpr int64_t kMaxWakeLateUs = 3000;
  TFramePacer pacer_;
  TTimerClock* clock_ = nullptr;
  int64_t wakeLateUs_ = 100;  // running mean of how late sleeps wake
  int64_t lateness_ = 0;
  int64_t lead_ = 0;
};
