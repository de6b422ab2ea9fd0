/*
 * Compares the magnitudes of wheel slips with two shared thresholds, once as a yes or no for the
 * bike and once as an amount for one wheel.
 */
#include "player/wheel_slip.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/wheel_collider.h"

namespace WheelSlip {

bool Skids(const WheelHit& front, const WheelHit& rear) {
  return std::abs(front.sidewaysSlip) > kSidewaysSkid || std::abs(rear.forwardSlip) > kForwardSkid ||
         std::abs(front.forwardSlip) > kForwardSkid;
}

// Each slip counts only its excess: forward -0.8 and sideways 0.35 give 0.3 + 0.1 = 0.4.
float BeyondGrip(const WheelHit& hit) {
  return std::max(0.0f, std::abs(hit.forwardSlip) - kForwardSkid) +
         std::max(0.0f, std::abs(hit.sidewaysSlip) - kSidewaysSkid);
}

}  // namespace WheelSlip
