// The states manager's ticks: shot timing and the laser, drag, speeds, the ground probe, facing,
// animation parameters and controllers, hover, wings, footsteps and the frozen states.

#include <cstdint>
#include <vector>

#include "level/level_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/fx/line_renderer.h"
#include "platform/fx/particle_system.h"
#include "platform/math/conventions.h"
#include "player/health.h"

#include "shooter_fixture.h"

namespace shooter_test {
namespace {

// Starts each test with an initialised character standing on the floor. Most tests then set the
// input and state fields by hand and call the states manager's ticks directly, so time passes only
// in the amounts they choose.
class StatesTickTest : public ShooterTest {
 protected:
  StatesTickTest() {
    sm = Character();
    sm->Init();
    // One engine frame completes what Init deferred, such as removing the model's own animator.
    Tick();
  }
  /// One frame's work and one physics step's work, outside the engine loop.
  void Both(float d = 0.02f) {
    // The same order as in the tests above it in spirit: frame work first, then the physics work.
    // The physics system itself is not stepped, so gravity adds nothing to the velocity.
    sm->Tick(d);
    sm->FixedTick(d);
  }
  // Looks up the current weapon on every call, so it follows a change of gun. It needs a
  // successful Init, because neither pointer is checked.
  MTP::WeaponHook& hook() { return *sm->weaponManager.curWeapon->wHook; }
  MTP::StatesManager* sm = nullptr;
};

TEST_F(StatesTickTest, AnAimingShooterFiresOnceTheTimerPassesTheFireRateAndHidesTheLaserAfter) {
  sm->states.isAiming = true;
  sm->states.isShooting = true;
  const int ammo = sm->weaponManager.curWeapon->curAmmo;
  // Two comparisons use the timer at different moments. The laser looks at its value before this
  // frame's time is added, the shot at the value after. The rifle's rate is 0.1, so 0.06 and 0.09
  // fire nothing and 0.12 does.
  sm->Tick(0.06f);  // 0.06
  EXPECT_EQ(sm->weaponManager.curWeapon->curAmmo, ammo);
  EXPECT_FALSE(hook().laserLine->enabled());  // the timer (0) was not above 0
  sm->Tick(0.03f);  // 0.09
  EXPECT_EQ(sm->weaponManager.curWeapon->curAmmo, ammo);
  EXPECT_TRUE(hook().laserLine->enabled());  // 0.06 > 0.1 - 0.1
  sm->Tick(0.03f);  // 0.12 > 0.1: a shot
  EXPECT_EQ(sm->weaponManager.curWeapon->curAmmo, ammo - 1);
  EXPECT_FLOAT_EQ(sm->attackTimer, 0);
  EXPECT_TRUE(sm->animHook->recoilInit);
  // The shot set the timer back to 0, and the laser needs an earlier value above 0, so it goes
  // dark in this frame.
  sm->Tick(0.03f);
  EXPECT_FALSE(hook().laserLine->enabled());
  // The laser runs 30 units along the muzzle.
  const Vector3 muzzle = hook().laserPoint->position();
  EXPECT_NEAR(glm::length(hook().laserLine->GetPosition(0) - muzzle), 0, 1e-4f);
  EXPECT_NEAR(glm::length(hook().laserLine->GetPosition(1) - muzzle), 30, 1e-3f);
}

TEST_F(StatesTickTest, ShootingWithoutAimFiresButShowsNoLaserAndAmmoNeverStopsIt) {
  sm->states.isShooting = true;
  sm->weaponManager.curWeapon->curAmmo = 0;
  // Each step of 0.11 exceeds the rate of 0.1 by itself and resets the timer, so ten steps make
  // ten shots and take the count from 0 to -10.
  for (int i = 0; i < 10; ++i) sm->Tick(0.11f);
  EXPECT_EQ(sm->weaponManager.curWeapon->curAmmo, -10);
  EXPECT_FALSE(hook().laserLine->enabled());
}

TEST_F(StatesTickTest, DragBrakesAStandingCharacterOnlyOnTheGround) {
  struct Case {
    const char* name;
    float moveAmount;
    float height;
    float drag;
  };
  // The limit for moving is strict: an amount of 0.05 still counts as standing and gets the drag
  // of 4, while 0.06 releases it. In the air the drag is 0 even without input.
  const Case cases[] = {
      {"standing on the ground", 0, 0, 4},
      {"barely moving", 0.05f, 0, 4},
      {"moving", 0.06f, 0, 0},
      {"standing in the air", 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sm->transform()->SetPosition({0, c.height, 0});
    // The character was moved through its transform, so physics has to take over the new position
    // before the probe looks for ground.
    Physics::SyncTransforms();
    sm->inp.moveAmount = c.moveAmount;
    sm->FixedTick(0.02f);
    EXPECT_FLOAT_EQ(sm->rigid->drag(), c.drag);
  }
}

TEST_F(StatesTickTest, SpeedFollowsRunAimAndCrouchWithAimWinning) {
  struct Case {
    const char* name;
    bool run, aim, crouch;
    float moveAmount;
    float speed;
  };
  // The expected speeds come from the fixture's stats. Walking scales with the input, 2 * 0.5 = 1.
  // Crouching beats running, giving 1 and not 6, and aiming gives its full 1 even at an input of
  // 0.3.
  const Case cases[] = {
      {"walk", false, false, false, 1, 2},
      {"half walk", false, false, false, 0.5f, 1},
      {"run", true, false, false, 1, 6},
      {"run while crouching", true, false, true, 1, 1},
      {"run while aiming (not scaled by the input)", true, true, false, 0.3f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sm->states.isRunning = c.run;
    sm->states.isAiming = c.aim;
    sm->states.isCrouching = c.crouch;
    sm->inp.moveAmount = c.moveAmount;
    // A unit vector, so the length of the velocity equals the speed.
    sm->inp.moveDirection = Vec3::forward;
    sm->FixedTick(0.02f);
    EXPECT_NEAR(glm::length(sm->rigid->velocity()), c.speed, 1e-4f);
  }
}

TEST_F(StatesTickTest, TheGroundProbeSnapsWithinItsReachOnly) {
  struct Case {
    const char* name;
    float height;
    bool ground;
    float after;
  };
  // The reach below the feet ends somewhere between 0.08 and 0.2.
  const Case cases[] = {
      {"a step below the feet", 0.08f, true, 0},
      {"just sunk in", -0.5f, true, 0},
      {"too high", 0.2f, false, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sm->transform()->SetPosition({1, c.height, 1});
    // OnGround does more than answer: on a hit it also moves the character to the surface, here y
    // = 0, whether it was above or below. On a miss the height stays as it was.
    EXPECT_EQ(sm->OnGround(), c.ground);
    EXPECT_NEAR(sm->transform()->position().y, c.after, 1e-4f);
  }
}

TEST_F(StatesTickTest, AirborneTheVelocityIsLeftAlone) {
  // Three units up is beyond the probe's reach, so the step must treat the character as airborne.
  // On the ground the same input would have replaced the sideways velocity with a walk forward.
  sm->transform()->SetPosition({0, 3, 0});
  Physics::SyncTransforms();
  sm->rigid->SetVelocity({1, 0, 0});
  sm->inp.moveAmount = 1;
  sm->inp.moveDirection = Vec3::forward;
  sm->FixedTick(0.02f);
  EXPECT_FALSE(sm->states.onGround);
  EXPECT_EQ(sm->rigid->velocity(), Vector3(1, 0, 0));
}

TEST_F(StatesTickTest, WithoutInputTheFacingStaysAndAimingFacesTheRotateDirection) {
  // A quarter turn about the vertical axis points forward along the right axis.
  sm->transform()->SetRotation(Math::Euler(0, 90, 0));
  for (int i = 0; i < 20; ++i) sm->Tick(0.02f);
  EXPECT_NEAR(glm::length(sm->transform()->forward() - Vec3::right), 0, 1e-4f);

  sm->states.isAiming = true;
  // The move direction deliberately disagrees with the rotate direction, so the final facing shows
  // which of the two was used.
  sm->inp.moveDirection = Vec3::right;
  sm->inp.rotateDirection = Vector3(0, -0.8f, -0.6f);  // looking down and back: flattened
  // The turn is gradual, so it gets 100 frames of 0.02, two seconds, to settle. Without its height
  // the direction is (0, 0, -0.6), which normalises to straight back.
  for (int i = 0; i < 100; ++i) sm->Tick(0.02f);
  EXPECT_NEAR(glm::length(sm->transform()->forward() - Vec3::back), 0, 1e-3f);
}

TEST_F(StatesTickTest, TheTicksSetTheParametersAndPickTheControllerForTheState) {
  sm->states.isRunning = true;
  sm->inp.moveAmount = 1;
  // The float parameters approach their targets over time; 1.2 seconds brings them within the 0.01
  // allowed below.
  for (int i = 0; i < 60; ++i) sm->Tick(0.02f);
  ASSERT_TRUE(sm->anim->runtimeAnimatorController());
  EXPECT_EQ(sm->anim->runtimeAnimatorController()->name, "TPSAnimatorContoller");
  EXPECT_TRUE(sm->anim->GetBool("sprint"));
  EXPECT_FALSE(sm->anim->GetBool("onAir"));
  EXPECT_NEAR(sm->anim->GetFloat("moveAmount"), 1, 0.01f);
  EXPECT_NEAR(sm->anim->GetFloat("vertical"), 1, 0.01f);  // not aiming: vertical follows the amount
  EXPECT_EQ(sm->anim->GetInteger("weaponType"), 1);  // the rifle's kind, set again on the new controller

  // The controller follows curState, and a single physics tick is enough to swap it.
  sm->curState = MTP::CharStates::flying;
  sm->states.isAiming = true;
  sm->FixedTick(0.02f);
  EXPECT_EQ(sm->anim->runtimeAnimatorController()->name, "SwimmingAnimator");
  EXPECT_EQ(sm->anim->GetInteger("weaponType"), 1);
  // The controller file gives this layer a weight of 0, so the 1 comes from aiming and must fall
  // back to 0 when aiming ends.
  EXPECT_FLOAT_EQ(sm->anim->GetLayerWeight(1), 1);
  sm->states.isAiming = false;
  sm->FixedTick(0.02f);
  EXPECT_FLOAT_EQ(sm->anim->GetLayerWeight(1), 0);
}

TEST_F(StatesTickTest, FlyingHoversBelowItsHeightAndTiltsTheWingsWithTheSpeed) {
  sm->curState = MTP::CharStates::flying;
  sm->states.isFlying = true;
  sm->states.onGround = true;
  // Above the limit on purpose: 0.9 is clamped to 0.6. Normalising (1, 0.6, 0, 0) divides by about
  // 1.166, so the wings end with an x of about 0.51.
  sm->inp.moveAmount = 0.9f;
  sm->inp.moveDirection = Vec3::forward;
  sm->FixedTick(0.02f);
  ASSERT_TRUE(sm->wings);
  EXPECT_EQ(sm->wings->name(), "Wings");
  // x set to the clamped amount (0.6) on the rest rotation, kept a unit rotation.
  const Quaternion full = glm::normalize(Quaternion(1, 0.6f, 0, 0));
  EXPECT_NEAR(Math::Angle(sm->wings->transform()->localRotation(), full), 0, 1e-2f);
  // Below the limit the tilt follows the input, so x must come out smaller than at full tilt.
  sm->inp.moveAmount = 0.3f;
  sm->FixedTick(0.02f);
  EXPECT_LT(sm->wings->transform()->localRotation().x, full.x);

  // The hover lifts: standing on the floor, a step with the force ends higher than gravity alone.
  sm->inp.moveAmount = 0;
  sm->states.onGround = false;
  // Starting from rest, so the upward velocity checked below can only come from this one engine
  // frame, in which gravity pulls the other way.
  sm->rigid->SetVelocity(Vector3(0.0f));
  Tick();
  EXPECT_GT(sm->rigid->velocity().y, 0);
}

TEST_F(StatesTickTest, FootstepsPlayOnTheGroundClipWhileMovingWithinTheSpeed) {
  auto* source = sm->GetComponent<AudioSource>();
  sm->soundSync = 0.2f;
  sm->inp.moveAmount = 0.8f;
  sm->inp.moveDirection = Vec3::forward;
  sm->FixedTick(0.02f);
  EXPECT_TRUE(source->enabled());
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->pitch, 1.0f);
  // The same amount that counts as standing for the drag also silences the steps. Silence means
  // that the source is disabled and its loop flag cleared.
  sm->inp.moveAmount = 0.05f;
  sm->FixedTick(0.02f);
  EXPECT_FALSE(source->enabled());
  EXPECT_FALSE(source->loop);

  sm->gameObject()->SetTag("Enemy");  // only the player's robot has footsteps
  // Back to an input that was audible before, so the changed tag is the only reason left for
  // silence.
  sm->inp.moveAmount = 0.8f;
  sm->FixedTick(0.02f);
  EXPECT_FALSE(source->enabled());
}

// The level manager's clips: the ground loop, the flying loop once the character flies, and the
// last clip kept once the level manager is gone.
TEST_F(ShooterTest, FootstepsTakeTheLevelManagersClipForGroundOrFlight) {
  LogCapture log;  // the level manager has no levels here
  auto* level = Make("Level")->AddComponent<LevelManager>();
  // The samples are all zero, because the test only compares which clip object the source holds.
  level->groundMoveSound = AudioClip::FromSamples("walk", std::vector<std::int16_t>(400), 1, 8000);
  level->flyingSound = AudioClip::FromSamples("fly", std::vector<std::int16_t>(400), 1, 8000);
  MTP::StatesManager* robot = Character();
  robot->Init();
  Tick();
  auto* source = robot->GetComponent<AudioSource>();
  robot->inp.moveAmount = 0.8f;
  robot->inp.moveDirection = Vec3::forward;

  robot->FixedTick(0.02f);
  EXPECT_EQ(source->clip, level->groundMoveSound);
  robot->states.isFlying = true;
  robot->FixedTick(0.02f);
  EXPECT_EQ(source->clip, level->flyingSound);
  robot->states.isFlying = false;
  robot->FixedTick(0.02f);
  EXPECT_EQ(source->clip, level->groundMoveSound);

  // Without the level manager (a scene change under way) the steps go on with the last clip.
  const std::shared_ptr<AudioClip> ground = level->groundMoveSound;
  // The object goes during the next engine frame, and level must not be used after that; this is
  // why the clip was copied to a pointer of its own first.
  Destroy(level->gameObject());
  Tick();
  // With a level manager present this would select the flying clip. The source still holding the
  // walking clip shows that it keeps the last one and does not choose again.
  robot->states.isFlying = true;
  robot->FixedTick(0.02f);
  EXPECT_EQ(source->clip, ground);
  EXPECT_TRUE(source->enabled());
}

TEST_F(StatesTickTest, StatesOtherThanNormalAndFlyingFreezeTheCharacter) {
  // Movement and shooting input stay on for each of these states, so a tick that still acted on
  // them would change one of the values recorded below.
  for (MTP::CharStates frozen : {MTP::CharStates::onAir, MTP::CharStates::cover, MTP::CharStates::Vaulting}) {
    sm->curState = frozen;
    sm->states.isShooting = true;
    sm->inp.moveAmount = 1;
    sm->inp.moveDirection = Vec3::right;
    const Quaternion facing = sm->transform()->rotation();
    const float timer = sm->attackTimer;
    // Starting from zero allows an exact comparison afterwards: only the states manager's ticks
    // run in between, and no physics step adds gravity.
    sm->rigid->SetVelocity(Vector3(0.0f));
    for (int i = 0; i < 10; ++i) Both(0.05f);
    EXPECT_EQ(sm->attackTimer, timer);
    EXPECT_EQ(sm->transform()->rotation(), facing);
    EXPECT_EQ(sm->rigid->velocity(), Vector3(0.0f));
  }
}

TEST_F(StatesTickTest, DebugAimForcesAimingInTheNormalState) {
  sm->debugAim = true;
  // The test never sets isAiming itself, so the flag read below was raised by this tick.
  sm->Tick(0.02f);
  EXPECT_TRUE(sm->states.isAiming);
}

}  // namespace
}  // namespace shooter_test
