/*
 * Answers game code's questions about time from a single TimeState, the one Current() points at or
 * a private fallback while that pointer is null. Scaled readings switch to the fixed-step values
 * while inFixedStep is set; unscaled ones do not. The setters write to the same state, so a value
 * set on the fallback does not carry over to an engine's own state.
 */
#include "platform/time/time.h"

#include <algorithm>

// Returned by reference, so callers can replace the pointer as well as read it.
TimeState*& TimeState::Current() {
  static TimeState* current = nullptr;
  return current;
}

namespace {
TimeState& State() {
  static TimeState fallback;  // lets game code read time before any engine exists
  TimeState* current = TimeState::Current();
  return current ? *current : fallback;
}
}  // namespace

namespace Time {

float deltaTime() {
  const TimeState& s = State();
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float unscaledDeltaTime() { return State().unscaledDeltaTime; }
float time() { return static_cast<float>(timeAsDouble()); }
double timeAsDouble() {
  const TimeState& s = State();
  return s.inFixedStep ? s.fixedTime : s.time;
}
float unscaledTime() { return static_cast<float>(State().unscaledTime); }
double unscaledTimeAsDouble() { return State().unscaledTime; }
float fixedDeltaTime() { return State().fixedDeltaTime; }
// Zero and negative steps are stored as 0.0001.
void SetFixedDeltaTime(float seconds) { State().fixedDeltaTime = std::max(seconds, 0.0001f); }
float timeScale() { return State().timeScale; }
void SetTimeScale(float scale) { State().timeScale = std::max(scale, 0.0f); }
float maximumDeltaTime() { return State().maximumDeltaTime; }
void SetMaximumDeltaTime(float seconds) { State().maximumDeltaTime = std::max(seconds, 0.0001f); }
long frameCount() { return State().frameCount; }
bool inFixedTimeStep() { return State().inFixedStep; }

}  // namespace Time
