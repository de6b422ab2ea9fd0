#pragma once
// Game time. The engine advances it once per frame; game code only reads it (and sets the time
// scale to pause). Scaled time stands still at time scale 0; unscaled time never does.

namespace Time {

/// Game-time comparisons allow this much slack: 50 frames of 0.02 s must count as 1 s although
/// their float sum falls just short.
inline constexpr double kTolerance = 1e-6;

/// Scaled seconds of this frame (inside FixedUpdate and physics callbacks: the fixed step).
float deltaTime();
/// Real seconds of this frame, ignoring the time scale.
float unscaledDeltaTime();
/// Scaled game seconds since the engine started (at the start of this frame, or of this fixed step).
float time();
double timeAsDouble();
/// Real seconds since the engine started.
float unscaledTime();
double unscaledTimeAsDouble();
/// Seconds per fixed step (default 0.02).
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
/// 1 is normal speed, 0 pauses game time, fixed steps and game-time waits.
float timeScale();
void SetTimeScale(float scale);
/// Longest scaled frame the fixed steps catch up on (default 1/3 s), so a long stall does not
/// run hundreds of physics steps.
float maximumDeltaTime();
void SetMaximumDeltaTime(float seconds);
/// Frames ticked since the engine started; the first frame is 1.
long frameCount();
/// True while the engine runs fixed steps (FixedUpdate, physics callbacks).
bool inFixedTimeStep();

}  // namespace Time

/// The engine's side of time: one per engine, made current with it.
struct TimeState {
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  double fixedAccumulator = 0;
  long frameCount = 0;
  bool inFixedStep = false;

  static TimeState*& Current();
};
