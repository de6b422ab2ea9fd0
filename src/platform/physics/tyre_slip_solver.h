#pragma once
// The tyre's forward grip solved together with what it moves. A tyre force F slows the slip it
// comes from (it turns the wheel back and pushes the body on), so within one step the slip speed
// u obeys u = u0 - compliance * F(u), where u0 is the slip speed the wheel would reach without
// its tyre and F(u) is the slip curve times the load. Solving that equation (instead of taking
// the curve at the slip left over from last step) keeps a driven wheel on the gripping side of
// its curve until the torque really exceeds the grip, and makes the slip reading the one the
// force came from, which is what a gearbox or a skid sound reads.

#include "platform/physics/wheel_collider.h"

struct TyreSlip {
  float slipSpeed = 0.0f;  // metres per second at the end of the step, same sign as u0
  float force = 0.0f;      // newtons, along the slip (it acts against it on the wheel)
};

/// `slipSpeed` is u0 (m/s), `compliance` how many m/s of slip one newton for one step removes
/// (at least 0), `slipScale` the speed slip is measured against (m/s, above 0), `load` newtons.
TyreSlip SolveTyreSlip(const WheelFrictionCurve& curve, float load, float slipSpeed, float compliance,
                       float slipScale);
