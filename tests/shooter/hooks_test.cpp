// The animation hook (IK weights against the aim, feet, recoil) and the weapon hook (hitscan
// damage, tracer lifetime), and ChangeStateBool on a controller's state.

#include "platform/anim/animator_controller.h"
#include "platform/content/asset.h"
#include "platform/content/instantiate.h"
#include "platform/fx/particle_system.h"
#include "platform/math/conventions.h"
#include "player/health.h"

#include "shooter_fixture.h"

namespace shooter_test {
namespace {

// Checks the animation hook, the weapon hook and one animator state behaviour against a real
// character, gun and controller. The animation tests set the aim or movement, run the hook's
// callbacks directly and compare its weights with what the animator received. The weapon tests put
// colliders on the line of fire, tick once, shoot, and read damage, tracer lifetime and impact
// effect. The last test plays two states in turn and records the flag seen at each entry.
class HookTest : public ShooterTest {
 protected:
  HookTest() {
    sm = Character();
    sm->Init();
    Tick();
    hook = sm->animHook.get();
    sm->delta = 1;  // each weight reaches its goal in one pass
  }
  /// Aims at a point `degrees` off the character's facing, level with the shoulder.
  void AimOff(float degrees) {
    hook->OnAnimatorMove();
    // Pinned to the shoulder after OnAnimatorMove and before the IK pass, so the angle is measured
    // from a known point and the target stays level with it.
    hook->aimPivot->SetPosition(hook->shoulder->position());
    const Vector3 from = hook->aimPivot->position();
    // The angle is taken from the world's forward axis, so it equals the angle off the character's
    // facing only while the character is unturned.
    sm->inp.aimPosition = from + Math::Euler(0, degrees, 0) * Vec3::forward * 10.0f;
    hook->OnAnimatorIK(0);
  }
  MTP::StatesManager* sm = nullptr;
  MTP::AnimatorHook* hook = nullptr;
};

TEST_F(HookTest, WeightsFollowTheAimAngleAimingAndTheDisabledHands) {
  struct Case {
    const char* name;
    float degrees;
    bool aiming;
    bool disableMain;
    float look, main, off, body;
  };
  // Look is lost somewhere between 0 and 85 degrees and the main hand between 85 and 150, while
  // the off hand and body depend on aiming alone. Disabling the main hand must leave the other
  // three weights untouched.
  const Case cases[] = {
      {"aiming ahead", 0, true, false, 1, 1, 1, 1},
      {"aiming 85 off: no look, hand held", 85, true, false, 0, 1, 1, 1},
      {"aiming behind: both let go", 150, true, false, 0, 0, 1, 1},
      {"not aiming ahead", 0, false, false, 1, 0, 0, 0.3f},
      {"aiming with the main hand disabled", 0, true, true, 1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sm->states.isAiming = c.aiming;
    hook->disable_m_hand = c.disableMain;
    AimOff(c.degrees);
    EXPECT_FLOAT_EQ(hook->l_weight, c.look);
    EXPECT_FLOAT_EQ(hook->m_h_weight, c.main);
    EXPECT_FLOAT_EQ(hook->o_h_weight, c.off);
    EXPECT_FLOAT_EQ(hook->b_weight, c.body);
    // The hook's own number is not enough: the animator must have been given the same weight.
    EXPECT_FLOAT_EQ(sm->anim->GetIKPositionWeight(AvatarIKGoal::RightHand), c.main);
  }
}

// Both expectations assume weights that start at 0, so exactly one IK pass may run: 3 * 0.02 =
// 0.06 and 9 * 0.02 = 0.18.
TEST_F(HookTest, WeightsBlendAtTheirRates) {
  sm->states.isAiming = true;
  sm->delta = 0.02f;
  AimOff(0);
  EXPECT_NEAR(hook->l_weight, 0.06f, 1e-5f);    // rate 3
  EXPECT_NEAR(hook->m_h_weight, 0.18f, 1e-5f);  // rate 9
}

// The limit is inclusive: a move amount of 0.05 still plants the feet and 0.06 releases them. The
// foot's target height is expected at 0.1 in both cases, as only the weight changes.
TEST_F(HookTest, FeetArePlantedOnTheGroundOnlyWhileStanding) {
  for (float amount : {0.05f, 0.06f}) {
    SCOPED_TRACE(amount);
    sm->inp.moveAmount = amount;
    AimOff(0);
    const float planted = amount <= 0.05f ? 1.0f : 0.0f;
    EXPECT_FLOAT_EQ(hook->f_weight, planted);
    EXPECT_FLOAT_EQ(sm->anim->GetIKPositionWeight(AvatarIKGoal::LeftFoot), planted);
    EXPECT_NEAR(sm->anim->GetIKPosition(AvatarIKGoal::RightFoot).y, 0.1f, 1e-4f);
  }
}

TEST_F(HookTest, ARecoilRunsItsCurvesOnceAndIsNotRestartedByAnotherShot) {
  const Vector3 base = sm->weaponManager.curWeapon->weaponActual->m_h_IK->pos;
  sm->delta = 0.02f;  // 0.1 curve time per step: recoilSpeed 1 lasts 10 steps
  hook->RecoilAnim();
  hook->Tick();
  // At curve time 0.1 the kick along z is -0.2 + 0.02 = -0.18 from the resting hand position.
  EXPECT_NEAR(hook->rh_target->localPosition().z, base.z + (-0.2f + 0.02f), 1e-4f);
  for (int i = 0; i < 4; ++i) hook->Tick();
  const float halfway = hook->recoilT;
  hook->RecoilAnim();  // a second shot keeps the running recoil
  EXPECT_FLOAT_EQ(hook->recoilT, halfway);
  // Five ticks have already run, one before the loop and four in it. The cap of 20 keeps a recoil
  // that never ends from hanging the test.
  int steps = 5;
  while (hook->recoilInit && steps < 20) {
    hook->Tick();
    ++steps;
  }
  EXPECT_GE(steps, 10);
  // Ten rounded steps of 0.1 may add up to just under 1, so an eleventh is accepted.
  EXPECT_LE(steps, 11);
  EXPECT_FLOAT_EQ(hook->recoilT, 1);
  EXPECT_NEAR(glm::length(hook->rh_target->localPosition() - base), 0, 1e-4f);
}

// The gun stands unrotated at the origin and fires along +z, so targets are placed by their z
// alone. A box of depth 1 centred at 15.5 has its front face at 15.
class WeaponHookTest : public ShooterTest {
 protected:
  WeaponHookTest() {
    GameObject* g = Instantiate(*gun, Vector3(0.0f), Quaternion(1, 0, 0, 0));
    weapon = g->GetComponent<MTP::WeaponHook>();
    Tick();
  }
  ParticleSystem& tracer() { return *weapon->particels[0]; }
  MTP::WeaponHook* weapon = nullptr;
};

TEST_F(WeaponHookTest, TheTracerEndsAtTheHitAndTheHitTakesThePowerAsDamage) {
  ASSERT_EQ(weapon->particels.size(), 1u);
  GameObject* target = Make("Target");
  target->transform()->SetPosition({0, 0, 15.5f});  // front face at z = 15
  target->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
  auto* health = target->AddComponent<Health>();
  Tick();
  // Read after the tick and compared as a difference, so the test does not depend on the starting
  // health.
  const float before = health->currentHealth;
  weapon->Shoot();
  // Lifetime is distance over a tracer speed of 60: a hit at z = 15 gives 0.25.
  EXPECT_NEAR(tracer().main.startLifetimeMultiplier, 15.0f / 60.0f, 1e-4f);
  EXPECT_FLOAT_EQ(health->currentHealth, before - 25);
  EXPECT_TRUE(tracer().isPlaying());
}

// The zone spans z = 4 to 6, squarely in the line of fire. If it stopped the shot, its own health
// would drop and the tracer would end near 4 instead of 15.
TEST_F(WeaponHookTest, AShotPassesThroughATriggerVolumeToTheTargetBehindIt) {
  GameObject* zone = Make("Zone");
  zone->transform()->SetPosition({0, 0, 5});
  zone->AddComponent<BoxCollider>()->SetSize({6, 6, 2});
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* zoneHealth = zone->AddComponent<Health>();
  GameObject* target = Make("Target");
  target->transform()->SetPosition({0, 0, 15.5f});
  target->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
  auto* health = target->AddComponent<Health>();
  Tick();
  const float before = health->currentHealth;
  weapon->Shoot();
  EXPECT_FLOAT_EQ(health->currentHealth, before - 25);
  EXPECT_FLOAT_EQ(zoneHealth->currentHealth, zoneHealth->startingHealth);
  EXPECT_NEAR(tracer().main.startLifetimeMultiplier, 15.0f / 60.0f, 1e-4f);
}

// The wall has no Health, so the hit must be handled without one. A miss gives lifetime 2 and the
// hit at z = 30 gives 0.5.
TEST_F(WeaponHookTest, AMissSendsTheTracerFullLengthAndAHitOnPlainWallOnlyShortensIt) {
  weapon->Shoot();
  EXPECT_FLOAT_EQ(tracer().main.startLifetimeMultiplier, 2);
  GameObject* wall = Make("Wall");
  wall->transform()->SetPosition({0, 0, 30.5f});  // beyond the 30-unit reach from the muzzle at 0.6
  wall->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
  Tick();
  weapon->Shoot();
  EXPECT_NEAR(tracer().main.startLifetimeMultiplier, 30.0f / 60.0f, 1e-4f);
}

TEST_F(WeaponHookTest, AHitLeavesTheImpactEffectFacingTheShooterForItsTimeAndAMissLeavesNone) {
  weapon->impactEffect = std::make_shared<const Prefab>("prefabs/test_impact.json", Json::parse(R"({"name": "Spark"})"));
  weapon->Shoot();  // nothing in reach
  EXPECT_EQ(GameObject::Find("Spark(Clone)"), nullptr);

  GameObject* wall = Make("Wall");
  wall->transform()->SetPosition({0, 0, 15.5f});  // front face at z = 15
  wall->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
  Tick();
  weapon->Shoot();
  GameObject* impact = GameObject::Find("Spark(Clone)");
  ASSERT_NE(impact, nullptr);
  EXPECT_NEAR(impact->transform()->position().z, 15, 1e-3f);
  EXPECT_NEAR(glm::dot(impact->transform()->forward(), Vector3(0, 0, -1)), 1, 1e-4f) << "facing back along the normal";
  // The raw pointer cannot tell when the object is destroyed; the Ref turns false then, which the
  // two checks below rely on.
  const Ref<GameObject> copy = impact;
  // Stops two steps short of the effect's time, and the next three ticks end one step past it. For
  // a time of 1 second that would be 48 steps and then 51.
  Tick(static_cast<int>(MTP::WeaponHook::kImpactSeconds / 0.02f) - 2);
  EXPECT_TRUE(copy) << "still there just before its time";
  Tick(3);
  EXPECT_FALSE(copy) << "gone after its time";
}

// The flip applies to the value the behaviour will write next: entry one writes true, the exit
// turns it to false, entry two writes false, and the next exit turns it back, giving true, false,
// true.
TEST_F(ShooterTest, ChangeStateBoolWritesItsValueOnEntryAndFlipsOnExit) {
  content.Write("anim/flag.controller.json", R"({
    "parameters": [{"name": "busy", "type": "bool"}, {"name": "go", "type": "bool"}],
    "layers": [{"name": "Base", "defaultState": "Rest", "states": [
      {"name": "Rest", "clip": "anim/still.clip.json"},
      {"name": "Work", "clip": "anim/still.clip.json",
       "behaviours": [{"type": "ChangeStateBool", "stateName": "busy", "state": true, "resetOnExit": true}]}]}]
  })");
  LoadErrors errors;
  auto controller = Assets::Load<AnimatorController>("anim/flag.controller.json", errors);
  // The first error is read only if there is one, so a failed load with an empty error list still
  // reports cleanly.
  ASSERT_TRUE(controller) << (errors.all().empty() ? "" : errors.all()[0].ToString());
  GameObject* object = Make("Worker");
  auto* animator = object->AddComponent<Animator>();
  animator->SetController(controller);
  std::vector<bool> written;
  for (int i = 0; i < 3; ++i) {
    animator->SetBool("busy", !animator->GetBool("busy"));  // scramble: the entry must overwrite it
    animator->Play("Work");
    animator->Advance(0.02f);
    written.push_back(animator->GetBool("busy"));
    animator->Play("Rest");
    animator->Advance(0.02f);
  }
  EXPECT_EQ(written, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace shooter_test
