// The engine's process-wide aids for tests in one place, so that no log,
// queued message box, canned answer or fixed seed of one test reaches the
// next.
#pragma once
#include <cstdint>

// A fresh start for a test: empty logs of sounds, message boxes, shell
// targets, HTTP requests and missed pictures; no message box and no canned HTTP answer; the
// shell and HTTP only record (dry runs); the mouse at (0, 0); Random seeded
// with seed, which Randomize() takes too until EndEngineTestState().
void ResetEngineTestState(uint32_t seed);
// After the test: no message box left, Randomize() seeds from the clock
// again and HTTP connects again. The shell stays a dry run.
void EndEngineTestState();
