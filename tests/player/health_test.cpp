// Hit points and death: damage subtracts without bounds, exactly 0 kills, a dead Health ignores
// damage, and the death goes to the first active IKillable on the object or below it. Damage
// and a kill are also reached by name, as buttons and animation events call them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/content/bound_event.h"
#include "platform/core/world.h"
#include "player/health.h"
#include "player/health_registration.h"

namespace {

/// An IKillable that counts its deaths and damages its Health again while dying.
class DeathCounter : public Script, public IKillable {
 public:
  int deaths = 0;
  Health* hitAgainWhileDying = nullptr;
  void Die() override {
    ++deaths;
    if (hitAgainWhileDying) hitAgainWhileDying->TakeDamage(10);
  }
};

class HealthTest : public ::testing::Test {
 protected:
  HealthTest() { RegisterHealthTypes(); }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* object = engine.world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    return object;
  }
  /// A Health with `starting` hit points on its own object with a death counter, after its first frame.
  Health* MakeHealth(float starting, DeathCounter** counter = nullptr) {
    GameObject* object = Make("Enemy");
    auto* health = object->AddComponent<Health>();
    health->startingHealth = starting;
    auto* killable = object->AddComponent<DeathCounter>();
    if (counter) *counter = killable;
    engine.Tick(0.02f);
    return health;
  }

  Engine engine{EngineConfig{}};
};

struct DamageCase {
  const char* name;
  float starting;
  std::vector<float> hits;
  float left;
  bool dead;
};

TEST_F(HealthTest, DamageSubtractsWithoutBoundsAndKillsAtZeroOrBelow) {
  const DamageCase cases[] = {
      {"exactly the remaining points kill", 100, {60, 40}, 0, true},
      {"one point short stays alive", 100, {60, 39}, 1, false},
      {"overkill leaves negative points", 100, {120}, -20, true},
      {"negative damage heals past full", 100, {-30}, 130, false},
      {"zero starting points die at the first hit of 0", 0, {0}, 0, true},
      {"negative starting points die at the first hit", -5, {0}, -5, true},
      {"hits after death change nothing", 50, {50, 10, -100}, 0, true},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    DeathCounter* counter = nullptr;
    Health* health = MakeHealth(c.starting, &counter);
    EXPECT_FALSE(health->isDead);  // not dead before the first hit, whatever it started with
    for (float hit : c.hits) health->TakeDamage(hit);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), c.left);
    EXPECT_EQ(health->isDead, c.dead);
    EXPECT_EQ(counter->deaths, c.dead ? 1 : 0);
  }
}

TEST_F(HealthTest, TheFirstFrameSetsFullPointsOverAnyEarlierWrite) {
  auto* health = Make("Robot")->AddComponent<Health>();
  health->startingHealth = 80;
  health->SetCurrentHealth(5);
  engine.Tick(0.02f);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 80);
  EXPECT_FLOAT_EQ(health->StartingHealth(), 80);
}

TEST_F(HealthTest, DamageDuringTheDeathIsIgnoredAndTheDeathComesOnce) {
  DeathCounter* counter = nullptr;
  Health* health = MakeHealth(30, &counter);
  counter->hitAgainWhileDying = health;
  health->TakeDamage(30);
  EXPECT_EQ(counter->deaths, 1);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 0);
}

TEST_F(HealthTest, ClearingTheDeathWithoutHealingLetsAnyHitKillAgain) {
  DeathCounter* counter = nullptr;
  Health* health = MakeHealth(100, &counter);
  health->TakeDamage(150);
  health->isDead = false;  // a revive that forgets the hit points
  health->TakeDamage(0.01f);
  EXPECT_TRUE(health->isDead);
  EXPECT_EQ(counter->deaths, 2);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), -50.01f);
}

// Buttons, animation events and Invoke-by-name reach damage and a kill through the registry.
TEST_F(HealthTest, DamageAndAKillAreBoundMethods) {
  struct Case {
    const char* name;
    const char* method;
    MethodArgument argument;
    float left;
    bool dead;
  };
  const Case cases[] = {
      {"damage by name", "TakeDamage", 30.0f, 70, false},
      {"damage by name that kills", "TakeDamage", 100.0f, 0, true},
      {"a kill takes what is left", "Kill", std::monostate{}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeathCounter* counter = nullptr;
    Health* health = MakeHealth(100, &counter);
    MethodBinding binding{.target = Ref<Component>(health), .method = c.method, .argument = c.argument};
    ASSERT_TRUE(binding.Call());
    EXPECT_FLOAT_EQ(health->CurrentHealth(), c.left);
    EXPECT_EQ(health->isDead, c.dead);
    EXPECT_EQ(counter->deaths, c.dead ? 1 : 0);
  }
}

TEST_F(HealthTest, AKillTakesTheSameDeathPathAsDamage) {
  struct Case {
    const char* name;
    float starting;
    float hitFirst;
    float left;
  };
  const Case cases[] = {
      {"wounded", 100, 40, 0},
      {"already below zero but not yet hit dead", -5, 0, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeathCounter* counter = nullptr;
    Health* health = MakeHealth(c.starting, &counter);
    if (c.hitFirst > 0) health->TakeDamage(c.hitFirst);
    health->Kill();
    EXPECT_TRUE(health->isDead);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), c.left);
    health->Kill();  // dead already: nothing more
    EXPECT_EQ(counter->deaths, 1);
  }
}

// The player: one Health on the hub, the forms as children, only the active form active.
class PlayerDeathTest : public HealthTest {
 protected:
  PlayerDeathTest() {
    hub = Make("Player");
    health = hub->AddComponent<Health>();
    robot = Make("Robot", hub)->AddComponent<DeathCounter>();
    GameObject* bikeObject = Make("Bike", hub);
    hook = Make("Hook", bikeObject)->AddComponent<DeathCounter>();
    unicorn = Make("Unicorn", hub)->AddComponent<DeathCounter>();
    engine.Tick(0.02f);
  }
  void Activate(DeathCounter* form) {
    for (GameObject* o : {robot->gameObject(), hook->gameObject()->parent(), unicorn->gameObject()})
      o->SetActive(o == form->gameObject() || o == form->gameObject()->parent());
  }

  GameObject* hub = nullptr;
  Health* health = nullptr;
  DeathCounter* robot = nullptr;
  DeathCounter* hook = nullptr;
  DeathCounter* unicorn = nullptr;
};

TEST_F(PlayerDeathTest, TheDeathReachesOnlyTheActiveForm) {
  DeathCounter* const forms[] = {robot, hook, unicorn};  // the vehicle's tow hook sits a level deeper
  for (DeathCounter* active : forms) {
    SCOPED_TRACE(active->gameObject()->name());
    for (DeathCounter* form : forms) form->deaths = 0;
    Activate(active);
    health->isDead = false;
    health->SetCurrentHealth(10);
    health->TakeDamage(10);
    for (DeathCounter* form : forms) EXPECT_EQ(form->deaths, form == active ? 1 : 0) << form->gameObject()->name();
  }
}

TEST_F(PlayerDeathTest, AKillableOnTheHealthsOwnObjectComesFirst) {
  auto* own = hub->AddComponent<DeathCounter>();
  health->TakeDamage(1000);
  EXPECT_EQ(own->deaths, 1);
  EXPECT_EQ(robot->deaths + hook->deaths + unicorn->deaths, 0);
}

TEST_F(PlayerDeathTest, WithNoActiveKillableTheHealthJustStaysDead) {
  for (GameObject* o : {robot->gameObject(), hook->gameObject()->parent(), unicorn->gameObject()}) o->SetActive(false);
  health->TakeDamage(1000);
  EXPECT_TRUE(health->isDead);
  EXPECT_EQ(robot->deaths + hook->deaths + unicorn->deaths, 0);
}

}  // namespace
