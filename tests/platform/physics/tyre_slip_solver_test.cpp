// The tyre's slip solved with what it moves: the slip left at the end of the step is the one the
// force comes from (F = load x curve(slip)), and slip and force together account for the whole
// slip the wheel started with (u0 = u + compliance x F).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/tyre_slip_solver.h"

namespace {

TEST(TyreSlipSolverTest, TheSlipLeftIsTheOneTheForceComesFrom) {
  const WheelFrictionCurve tyre{0.12f, 1.0f, 0.6f, 0.75f, 1.0f};
  const struct {
    const char* name;
    float slipSpeed, compliance, scale;
    bool pastThePeak;
  } cases[] = {
      {"a driven wheel, gripping", 0.5f, 8e-4f, 10, false},
      {"the same backward", -0.5f, 8e-4f, 10, false},
      {"at walking pace", 0.2f, 8e-4f, 1, false},
      {"a locked wheel sliding", -20, 8e-5f, 20, true},
      {"more torque than any grip", 40, 8e-4f, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const float load = 3000;
    const TyreSlip s = SolveTyreSlip(tyre, load, c.slipSpeed, c.compliance, c.scale);
    EXPECT_EQ(std::signbit(s.slipSpeed), std::signbit(c.slipSpeed));
    EXPECT_EQ(std::signbit(s.force), std::signbit(c.slipSpeed)) << "the force acts along the slip";
    EXPECT_NEAR(s.slipSpeed + c.compliance * s.force, c.slipSpeed, 1e-5f);
    EXPECT_NEAR(std::abs(s.force), load * tyre.Evaluate(s.slipSpeed / c.scale), 0.02f * load);
    EXPECT_EQ(std::abs(s.slipSpeed / c.scale) > tyre.extremumSlip, c.pastThePeak);
  }
}

TEST(TyreSlipSolverTest, NoSlipOrNoLoadGivesNoForce) {
  const WheelFrictionCurve tyre;
  EXPECT_EQ(SolveTyreSlip(tyre, 3000, 0, 1e-3f, 1).force, 0.0f);
  const TyreSlip unloaded = SolveTyreSlip(tyre, 0, 2, 1e-3f, 1);
  EXPECT_EQ(unloaded.force, 0.0f);
  EXPECT_EQ(unloaded.slipSpeed, 2.0f);
}

}  // namespace
