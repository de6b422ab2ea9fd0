#pragma once
// When a motorbike's tyres skid: the slip thresholds that the skid sound and the wheel-slip smoke
// share. Slips are the wheel collider's (forward: spin over ground speed; sideways: sliding),
// both divided by the rolling speed.

struct WheelHit;

namespace WheelSlip {

/// Beyond these a tyre has let go: sideways for the front wheel, forward for either.
inline constexpr float kSidewaysSkid = 0.25f;
inline constexpr float kForwardSkid = 0.5f;

/// The bike skids: the front slides, or either wheel spins or locks.
bool Skids(const WheelHit& front, const WheelHit& rear);

/// How far one wheel's slips go past the thresholds (0 while it grips).
float BeyondGrip(const WheelHit& hit);

}  // namespace WheelSlip
