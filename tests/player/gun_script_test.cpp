// The enemies' gun: at most FireRate shots a second, never at NextTimeToFire itself; each shot
// aims two units above the player's active form with a spread of 0 or -1 unit per axis drawn
// from the game's generator; a hit on "Player" damages and leaves an impact for 2 s, a hit on a
// "Car" only leaves the impact, and without an active form the gun does nothing at all.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/json.h"
#include "platform/content/prefab.h"
#include "platform/fx/particle_system.h"
#include "platform/time/time.h"
#include "player/character.h"
#include "player/gun_fixture.h"
#include "player/gun_script.h"

namespace gun_test {
namespace {

/// Pulls the trigger every frame, as an attacking enemy does.
class Attacker : public Script {
 public:
  Ref<GunScript> gun;
  std::vector<float> shotTimes;
  void Update() override {
    const float before = gun->NextTimeToFire;
    gun->Shoot();
    if (gun->NextTimeToFire != before) shotTimes.push_back(Time::time());
  }
};

class GunScriptTest : public GunTest {
 protected:
  GunScriptTest() {
    // The player: the hub with the shared Health, its form a 4 x 6 x 2 box 10 units ahead.
    GameObject* hubObject = Make("Hub");
    hubHealth = hubObject->AddComponent<Health>();
    hub = hubObject->AddComponent<Character>();
    form = Make("Form", {0, 0, 10}, hubObject);
    form->SetTag("Player");
    form->AddComponent<BoxCollider>()->SetSize({4, 6, 2});
    form->GetComponent<BoxCollider>()->SetCenter({0, 2, 0});
    hub->currentController = form;

    GameObject* enemy = Make("Enemy");
    gun = enemy->AddComponent<GunScript>();
    flash = StillEffect("Muzzle", enemy);
    gun->MuzzleFlash = flash;
    gun->Impact = impact;
    gun->Damage = 10;
  }

  /// Calls Shoot every frame for `seconds`; the game times at which it fired.
  std::vector<float> AttackFor(float seconds) {
    auto* attacker = gun->gameObject()->AddComponent<Attacker>();
    attacker->gun = gun;
    Tick(static_cast<int>(seconds / 0.02f + 0.5f));
    std::vector<float> times = std::move(attacker->shotTimes);
    Destroy(attacker);
    return times;
  }

  std::shared_ptr<const Prefab> impact =
      std::make_shared<const Prefab>("prefabs/test_impact.json", Json::parse(R"({"name": "Impact"})"));
  Health* hubHealth = nullptr;
  Character* hub = nullptr;
  GameObject* form = nullptr;
  GunScript* gun = nullptr;
  ParticleSystem* flash = nullptr;
};

TEST_F(GunScriptTest, FiresAtMostFireRateShotsASecondFromHalfASecondOn) {
  gun->FireRate = 2;
  const std::vector<float> times = AttackFor(3);
  ASSERT_EQ(times.size(), 5u) << "at 0.52, 1.04, 1.56, 2.08 and 2.60 s";
  EXPECT_GT(times.front(), 0.5f);
  EXPECT_LE(times.front(), 0.52f + 1e-4f) << "the first frame past 0.5 s";
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_GT(times[i] - times[i - 1], 0.5f) << "shot " << i;
    EXPECT_LE(times[i] - times[i - 1], 0.52f + 1e-4f) << "shot " << i << ": the first frame it may";
  }
  EXPECT_FLOAT_EQ(hubHealth->currentHealth, 100 - 10 * 5.0f);
}

TEST_F(GunScriptTest, ACallExactlyAtNextTimeToFireDoesNotFire) {
  Tick(10);
  gun->NextTimeToFire = Time::time();
  gun->Shoot();
  EXPECT_FLOAT_EQ(gun->NextTimeToFire, Time::time()) << "no shot at the time itself";
  EXPECT_FALSE(flash->isPlaying());
  EXPECT_FLOAT_EQ(hubHealth->currentHealth, 100);

  Tick(1);
  gun->Shoot();
  EXPECT_FLOAT_EQ(gun->NextTimeToFire, Time::time() + 1 / gun->FireRate);
  EXPECT_TRUE(flash->isPlaying());
  EXPECT_FLOAT_EQ(hubHealth->currentHealth, 90);
}

TEST_F(GunScriptTest, TheStruckObjectsTagDecidesDamageAndImpact) {
  struct Case {
    const char* tag;
    bool damaged;
    bool impact;
  };
  const Case cases[] = {{"Player", true, true}, {"Car", false, true}, {"Untagged", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    form->SetTag(c.tag);
    hubHealth->currentHealth = 100;
    gun->temporaryImpact = nullptr;
    Tick(30);  // past the next time to fire
    gun->Shoot();
    EXPECT_EQ(hubHealth->currentHealth < 100, c.damaged);
    ASSERT_EQ(static_cast<bool>(gun->temporaryImpact), c.impact);
    if (!c.impact) continue;
    const Transform* copy = gun->temporaryImpact->transform();
    EXPECT_NEAR(copy->position().z, 9, 1e-3f) << "on the form's near face";
    EXPECT_NEAR(glm::dot(copy->forward(), form->transform()->forward()), 1, 1e-4f)
        << "turned to look along the struck object's forward";
    Tick(99);
    EXPECT_TRUE(gun->temporaryImpact) << "still there just before 2 s";
    Tick(2);
    EXPECT_FALSE(gun->temporaryImpact) << "gone after 2 s";
  }
}

TEST_F(GunScriptTest, TheSpreadIsZeroOrMinusOneUnitOnEachAxisFromTheSeededGenerator) {
  gun->FireRate = 1000;  // every frame
  auto hitPoints = [&] {
    std::vector<std::pair<float, float>> points;
    auto* attacker = gun->gameObject()->AddComponent<Attacker>();
    attacker->gun = gun;
    for (int i = 0; i < 60; ++i) {
      Tick(1);
      if (gun->temporaryImpact) {
        const Vector3 p = gun->temporaryImpact->transform()->position();
        points.emplace_back(p.x, p.y);
      }
    }
    Destroy(attacker);
    return points;
  };
  Tick(30);
  Random::InitState(11);
  const auto first = hitPoints();
  ASSERT_GT(first.size(), 20u);

  // The ray leaves (0, 1, 0) towards (a, 2 + b, 10 + c) and meets the form's face at z = 9.
  std::set<std::pair<int, int>> seen;
  for (const auto& [x, y] : first) {
    bool matched = false;
    for (int a : {0, -1})
      for (int b : {0, -1})
        for (int c : {0, -1}) {
          const float t = 9.0f / (10.0f + c);
          if (std::abs(x - a * t) < 1e-3f && std::abs(y - (1 + (1.0f + b) * t)) < 1e-3f) {
            matched = true;
            seen.insert({a, b * 2 + c});
          }
        }
    EXPECT_TRUE(matched) << "hit at (" << x << ", " << y << ") is off every allowed spread";
  }
  EXPECT_GE(seen.size(), 4u) << "the spread varies from shot to shot";

  Random::InitState(11);
  EXPECT_EQ(hitPoints(), first) << "the same seed repeats the same shots";
}

struct NoFormCase {
  const char* name;
  void (*leave)(Character& hub, GameObject& form);
};
void PrintTo(const NoFormCase& c, std::ostream* os) { *os << c.name; }

class GunScriptWithoutFormTest : public GunScriptTest, public ::testing::WithParamInterface<NoFormCase> {};

TEST_P(GunScriptWithoutFormTest, DoesNothingAtAll) {
  GetParam().leave(*hub, *form);
  Tick(30);
  // Something to hit where the form stood, in case a ray were cast anyway.
  GameObject* standIn = Box("StandIn", {0, 2, 10}, {4, 6, 2});
  standIn->SetTag("Player");
  Tick(1);
  const float next = gun->NextTimeToFire;
  gun->Shoot();
  EXPECT_FLOAT_EQ(gun->NextTimeToFire, next);
  EXPECT_FALSE(flash->isPlaying());
  EXPECT_FALSE(gun->temporaryImpact);
  EXPECT_FLOAT_EQ(standIn->GetComponent<Health>()->currentHealth, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Player, GunScriptWithoutFormTest,
    ::testing::Values(NoFormCase{"the hub has no form", [](Character& h, GameObject&) { h.currentController = nullptr; }},
                      NoFormCase{"the form was destroyed", [](Character&, GameObject& f) { Destroy(&f); }},
                      NoFormCase{"there is no hub", [](Character& h, GameObject&) { Destroy(h.gameObject()); }}));

}  // namespace
}  // namespace gun_test
