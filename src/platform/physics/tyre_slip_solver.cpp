#include "platform/physics/tyre_slip_solver.h"

#include <cmath>

namespace {

// Halvings of the search interval: enough for a float's precision over any slip range.
constexpr int kHalvings = 28;

}  // namespace

TyreSlip SolveTyreSlip(const WheelFrictionCurve& curve, float load, float slipSpeed, float compliance,
                       float slipScale) {
  const float target = std::abs(slipSpeed);
  if (target == 0.0f || load <= 0.0f) return {slipSpeed, 0.0f};
  const auto force = [&](float u) { return load * curve.Evaluate(u / slipScale); };
  if (compliance <= 0.0f) return {slipSpeed, std::copysign(force(target), slipSpeed)};
  // u + compliance * F(u) rises with u up to the curve's peak, so a slip on the gripping side is
  // unique when there is one; past the peak the search takes whichever root lies there.
  const auto reached = [&](float u) { return u + compliance * force(u); };
  float low = 0.0f;
  float high = target;
  const float peak = curve.extremumSlip * slipScale;
  if (peak > 0.0f && peak < target) {
    if (reached(peak) >= target)
      high = peak;
    else
      low = peak;
  }
  if (reached(low) >= target) {
    // A curve with grip already at zero slip: the tyre stops the slip outright.
    return {0.0f, std::copysign(target / compliance, slipSpeed)};
  }
  for (int i = 0; i < kHalvings; ++i) {
    const float middle = 0.5f * (low + high);
    (reached(middle) < target ? low : high) = middle;
  }
  const float u = 0.5f * (low + high);
  // The force from the equation, not the curve at the rounded slip, so u0 = u + compliance * F holds.
  return {std::copysign(u, slipSpeed), std::copysign((target - u) / compliance, slipSpeed)};
}
