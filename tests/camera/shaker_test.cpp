// The camera shake: a shake jitters the first child and ends after its duration, a zero
// duration shakes one frame, a zero speed jumps, and the child settles back at rest.

#include "camera/register_camera_types.h"
#include "camera/shaker.h"
#include "platform/app/engine.h"
#include "platform/core/world.h"
#include "platform/time/time.h"

#include <gtest/gtest.h>

namespace {

class ShakerTest : public ::testing::Test {
 protected:
  ShakerTest() {
    RegisterCameraTypes();
    GameObject* root = engine.world().CreateGameObject("Shake");
    child = engine.world().CreateGameObject("Camera");
    child->transform()->SetParent(root->transform(), false);
    child->transform()->SetLocalPosition(rest);
    shaker = root->AddComponent<Shaker>();
    shaker->shakeDuration = 0.1f;
    shaker->shakeAmount = 0.5f;
    shaker->shakeSpeed = 0;
    engine.Tick(0.02f);
  }
  float Offset() const { return glm::length(child->transform()->localPosition() - rest); }

  Engine engine{EngineConfig{}};
  const Vector3 rest{0, 1, -3};
  GameObject* child = nullptr;
  Shaker* shaker = nullptr;
};

TEST_F(ShakerTest, AShakeJittersWithinTheAmountUntilItsTimeRunsOut) {
  EXPECT_EQ(Shaker::Instance(), shaker);
  shaker->StartShake();
  float largest = 0;
  int frames = 0;
  while (shaker->startShake && frames < 100) {
    engine.Tick(0.02f);
    ++frames;
    largest = std::max(largest, Offset());
    EXPECT_LE(Offset(), 0.5f + 1e-4f);
  }
  EXPECT_EQ(frames, 5);
  EXPECT_GT(largest, 0.01f);
  EXPECT_FLOAT_EQ(shaker->time, 0);
  EXPECT_FLOAT_EQ(shaker->amount, 0.5f);
  engine.Tick(0.02f);  // speed 0: back to rest within the frame
  EXPECT_NEAR(Offset(), 0, 1e-3f);
}

TEST_F(ShakerTest, ZeroDurationShakesExactlyOneFrame) {
  shaker->shakeDuration = 0;
  shaker->StartShake();
  engine.Tick(0.02f);
  EXPECT_FALSE(shaker->startShake);
  EXPECT_GT(Offset(), 0);  // the last frame still jitters
}

TEST_F(ShakerTest, JumpStartsAShakeAndASmoothSpeedSettlesBackGradually) {
  shaker->shakeSpeed = 5;
  engine.input().SetButton(InputSource::Script, "Jump", true);
  engine.Tick(0.02f);
  engine.input().SetButton(InputSource::Script, "Jump", false);
  EXPECT_TRUE(shaker->startShake);
  for (int i = 0; i < 6; ++i) engine.Tick(0.02f);
  ASSERT_FALSE(shaker->startShake);
  const float before = Offset();
  engine.Tick(0.02f);
  EXPECT_LE(Offset(), before);
  for (int i = 0; i < 200; ++i) engine.Tick(0.02f);
  EXPECT_NEAR(Offset(), 0, 1e-3f);
}

TEST_F(ShakerTest, APausedFrameLeavesTheCameraWhereItIs) {
  shaker->StartShake();
  engine.Tick(0.02f);
  const Vector3 shaken = child->transform()->localPosition();
  Time::SetTimeScale(0);
  engine.Tick(0.02f);
  Time::SetTimeScale(1);
  EXPECT_EQ(child->transform()->localPosition(), shaken);
}

TEST_F(ShakerTest, TheRestPositionIsReadOnce) {
  child->transform()->SetLocalPosition({5, 5, 5});
  engine.Tick(0.02f);
  EXPECT_NEAR(Offset(), 0, 1e-3f);  // pulled back to the rest read at the start
}

}  // namespace
