// The robot's inert gun settings and gathering counters: Weapons finds its hub among its parents;
// Player finds its Health, and half a second after its first frame asks by name for
// "GetHammerAndHome": a component that registered that name is called then, and without one the
// request is logged and the game runs on.

#include <gtest/gtest.h>

#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "player/character.h"
#include "player/gun_fixture.h"
#include "player/player.h"
#include "player/weapons.h"

namespace gun_test {
namespace {

/// Answers "GetHammerAndHome" by name, as a gathering quest would.
class HammerAndHome : public Script {
 public:
  float calledAt = -1;
  void GetHammerAndHome() { calledAt = Time::time(); }
  static void Describe(Fields<HammerAndHome>& f) { f.Method("GetHammerAndHome", &HammerAndHome::GetHammerAndHome); }
};

using InertComponentsTest = GunTest;

TEST_F(InertComponentsTest, WeaponsFindsTheHubAmongItsParents) {
  GameObject* hubObject = Make("Hub");
  Character* hub = hubObject->AddComponent<Character>();
  GameObject* robot = Make("Robot", Vector3(0.0f), hubObject);
  auto* weapons = Make("Gun", Vector3(0.0f), robot)->AddComponent<Weapons>();
  EXPECT_EQ(weapons->playerHolder.get(), hub);

  auto* loose = Make("LooseGun")->AddComponent<Weapons>();
  EXPECT_FALSE(loose->playerHolder);
}

TEST_F(InertComponentsTest, PlayerAsksForHammerAndHomeByNameHalfASecondAfterItsFirstFrame) {
  Registry::Global().Component<HammerAndHome>("GunTestHammerAndHome");
  GameObject* robot = Make("Robot");
  Health* health = robot->AddComponent<Health>();
  auto* answer = robot->AddComponent<HammerAndHome>();
  auto* player = robot->AddComponent<Player>();

  Tick(1);
  EXPECT_EQ(player->playerHealth.get(), health);
  Tick(24);
  EXPECT_LT(answer->calledAt, 0) << "not before half a second";
  Tick(2);
  EXPECT_NEAR(answer->calledAt, 0.5f, 0.021f);
}

TEST_F(InertComponentsTest, WithNobodyAnsweringTheRequestOnlyLogs) {
  LogCapture log;
  auto* player = Make("Robot")->AddComponent<Player>();
  Tick(40);
  EXPECT_TRUE(log.ContainsError("GetHammerAndHome")) << "the developer hears that nobody answered";
  EXPECT_FALSE(player->IsInvoking("GetHammerAndHome"));
  EXPECT_FALSE(player->playerHealth) << "no Health on its object";
  EXPECT_EQ(player->appleCount + player->stoneCount + player->woodCount, 0);
}

}  // namespace
}  // namespace gun_test
