#include "platform/physics/tyre_slip_solver.h"

#include <cmath>

namespace {

// The search stops once the slip speed is this close (m/s), or after this many steps.
constexpr float kTolerance = 1e-5f;
constexpr int kMostSteps = 30;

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
  // False position between the bracket's ends, halving the weight of an end that stays put
  // twice running (so it cannot stall on one side): a few steps where halving would take twenty.
  float fLow = reached(low) - target, fHigh = reached(high) - target;
  float u = high;
  int side = 0;
  for (int i = 0; i < kMostSteps && high - low > kTolerance; ++i) {
    u = fHigh != fLow ? (low * fHigh - high * fLow) / (fHigh - fLow) : 0.5f * (low + high);
    if (!(u > low && u < high)) u = 0.5f * (low + high);
    const float f = reached(u) - target;
    if (std::abs(f) <= kTolerance) break;
    if (f < 0) {
      low = u;
      fLow = f;
      if (side == -1) fHigh *= 0.5f;
      side = -1;
    } else {
      high = u;
      fHigh = f;
      if (side == 1) fLow *= 0.5f;
      side = 1;
    }
  }
  // The force from the equation, not the curve at the rounded slip, so u0 = u + compliance * F holds.
  return {std::copysign(u, slipSpeed), std::copysign((target - u) / compliance, slipSpeed)};
}
