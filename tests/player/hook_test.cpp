// The tow hook on the bike form with the tanker prefab: backing into the coupling hooks that
// trailer once, the bike tows it, the key C or a bound button lets it go where it stands, only a
// "Tanker" contact hooks, the progress line asks for the trailer while it is off, and the hook
// mends the shared hit points while the bike is out.

#include <vector>

#include "bike_fixture.h"
#include "platform/content/bound_event.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "level/level_manager.h"
#include "player/character.h"
#include "player/health.h"
#include "player/tanker.h"

namespace {

class HookTest : public BikeTest {
 protected:
  /// The settled bike with its hook waiting for the tanker standing 6 m behind it.
  void BikeBeforeTheTanker() {
    SettledBike();
    hook = bike->GetComponent<Hook>();
    hook->attatched = false;
    LoadErrors errors;
    auto prefab = Assets::Load<Prefab>("prefabs/player/tanker.json", errors);
    ASSERT_TRUE(prefab) << errors.ToString();
    tanker = Instantiate(*prefab, {0, 0.46f, -6}, Quaternion(1, 0, 0, 0));
    joint = tanker->GetComponent<ConfigurableJoint>();
    tankerBody = tanker->GetComponent<Rigidbody>();
    Hook::OnAttatchTrigger.Add(this, [this](bool state) { events.push_back(state); });
    Tick();
  }
  void PressC() {
    engine->input().SetKey(InputSource::Script, KeyCode::C, true);
    Tick();
    engine->input().SetKey(InputSource::Script, KeyCode::C, false);
    Tick();
  }
  Collider* Coupling() const { return tanker->FindChild("Coupling")->GetComponent<Collider>(); }
  float Gap() const { return glm::length(tanker->transform()->position() - bike->transform()->position()); }

  Hook* hook = nullptr;
  GameObject* tanker = nullptr;
  ConfigurableJoint* joint = nullptr;
  Rigidbody* tankerBody = nullptr;
  std::vector<bool> events;
};

TEST_F(HookTest, BackingIntoTheCouplingHooksTheTankerOnceAndTheBikeTowsIt) {
  BikeBeforeTheTanker();
  EXPECT_EQ(joint->connectedBody(), nullptr);
  RideUntil(-1, 0, [&] { return hook->attatched; }, 500);
  ASSERT_TRUE(hook->attatched) << "the bike reversed into the coupling";
  EXPECT_EQ(events, std::vector<bool>{true});
  EXPECT_EQ(joint->connectedBody(), body);
  EXPECT_EQ(hook->trailerJoint.get(), joint);
  EXPECT_EQ(tankerBody->constraints(), RigidbodyConstraints::None);
  hook->OnTriggerEnter(Coupling());  // backing in again while hooked
  EXPECT_EQ(events, std::vector<bool>{true});

  Ride(0, 0, 50);
  const float hitched = Gap();
  const float start = tanker->transform()->position().z;
  for (int i = 0; i < 400; ++i) {
    Ride(1, 0, 1);
    ASSERT_NEAR(Gap(), hitched, 0.1f) << "frame " << i;
  }
  EXPECT_GT(tanker->transform()->position().z - start, 40) << "towed along";
  EXPECT_GT(UpDot(), 0.99f);
}

TEST_F(HookTest, TheKeyCLetsTheTrailerGoWhereItStandsAndOnlyOnce) {
  BikeBeforeTheTanker();
  RideUntil(-1, 0, [&] { return hook->attatched; }, 500);
  Ride(1, 0, 100);
  Ride(-1, 0, 100);  // to a stop
  LogCapture log;
  PressC();
  EXPECT_FALSE(hook->attatched);
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  EXPECT_EQ(log.Count("Dettatch"), 1);
  EXPECT_EQ(joint->connectedBody(), nullptr);
  EXPECT_EQ(tankerBody->constraints(), RigidbodyConstraints::FreezeRotationX);
  PressC();
  EXPECT_EQ(events.size(), 2u);

  const Vector3 left = tanker->transform()->position();
  Ride(1, 0, 150);
  EXPECT_LT(glm::length(tanker->transform()->position() - left), 0.05f) << "it stays where it was left";
  EXPECT_GT(Gap(), 15);
}

// The bike form goes away mid-tow (a transformation) and comes back: where it left the trailer it
// tows on; elsewhere the trailer stays where it stands instead of following from afar.
TEST_F(HookTest, ABikeBackFromAnotherFormTowsOnOnlyWhereItLeftTheTrailer) {
  BikeBeforeTheTanker();
  RideUntil(-1, 0, [&] { return hook->attatched; }, 500);
  Ride(0, 0, 50);
  bike->gameObject()->SetActive(false);
  Tick(20);
  bike->gameObject()->SetActive(true);
  EXPECT_TRUE(hook->attatched) << "back where it was";
  Ride(1, 0, 100);
  EXPECT_GT(tanker->transform()->position().z, -2) << "towing on";

  Ride(-1, 0, 100);
  bike->gameObject()->SetActive(false);
  Tick(20);
  const Vector3 left = tanker->transform()->position();
  bike->transform()->SetPosition(bike->transform()->position() + Vector3(0, 1, 30));
  bike->gameObject()->SetActive(true);
  EXPECT_FALSE(hook->attatched);
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  Ride(1, 0, 100);
  EXPECT_LT(glm::length(tanker->transform()->position() - left), 0.05f);
}

// A detach button in the HUD calls the hook by name, as the scene file binds it.
TEST_F(HookTest, DettatchIsABoundMethodForAnOnScreenButton) {
  BikeBeforeTheTanker();
  RideUntil(-1, 0, [&] { return hook->attatched; }, 500);
  ASSERT_TRUE(hook->attatched);
  BoundEvent button;
  button.bindings.push_back({.target = Ref<Component>(hook), .method = "Dettatch", .argument = std::monostate{}});
  button.Invoke();
  EXPECT_FALSE(hook->attatched);
  EXPECT_EQ(events.back(), false);
}

TEST_F(HookTest, OnlyATankerContactHooksAndNothingHappensWithoutATrailer) {
  BikeBeforeTheTanker();
  hook->OnTriggerEnter(GameObject::Find("Road")->GetComponent<Collider>());
  hook->OnTriggerEnter(tanker->FindChild("Body")->GetComponent<Collider>());
  EXPECT_FALSE(hook->attatched);
  EXPECT_TRUE(events.empty());

  // A bike whose level has no trailer: attached from the start, and C lets nothing go.
  BrintakKiBike* lone = MakeBike({20, 0.6f, 0});
  Tick();
  Hook* loneHook = lone->GetComponent<Hook>();
  EXPECT_TRUE(loneHook->attatched);
  PressC();
  EXPECT_TRUE(loneHook->attatched);
  EXPECT_TRUE(events.empty());
}

TEST_F(HookTest, TheProgressLineAsksForTheTrailerWhileItIsOff) {
  GameObject* levelHolder = Make("LevelManager");
  levelHolder->SetActive(false);  // only its texts are needed
  auto* level = levelHolder->AddComponent<LevelManager>();
  auto* progress = Make("Progress")->AddComponent<Text>();
  level->Game_Elements.PragressText = progress;
  BikeBeforeTheTanker();
  Tick();
  EXPECT_EQ(progress->text, Hook::kAttachPrompt);
  progress->text = "Deliver the oil";
  Tick();
  EXPECT_EQ(progress->text, Hook::kAttachPrompt) << "written every frame";
  hook->OnTriggerEnter(Coupling());
  EXPECT_EQ(progress->text, Hook::kAttachPrompt);
  Tick();
  EXPECT_EQ(progress->text, "");
}

// The bike mends the hub's hit points as the aircraft does, only while it is out and alive.
TEST_F(HookTest, TheBikeMendsTheSharedHitPointsWhileItIsOut) {
  GameObject* hubObject = Make("Hub");
  auto* health = hubObject->AddComponent<Health>();
  auto* slider = Make("HealthBar")->AddComponent<Slider>();
  slider->SetMaxValue(200);
  auto* hub = hubObject->AddComponent<Character>();
  hub->healthSlider = slider;
  SettledBike({0, 0.6f, 0}, hubObject);
  ASSERT_FLOAT_EQ(health->CurrentHealth(), 100);
  health->TakeDamage(10);
  Tick();  // the hook notices the wound in the frame after it
  const float expected[] = {93, 96, 99, 102};
  for (float points : expected) {
    Tick(24);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), points - 3) << "not before half a second";
    Tick();
    EXPECT_FLOAT_EQ(health->CurrentHealth(), points);
    EXPECT_FLOAT_EQ(slider->value(), points);
  }
  Tick(100);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 102) << "full: no more";

  health->TakeDamage(50);
  bike->gameObject()->SetActive(false);
  Tick(100);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 52) << "not while the bike is away";
  bike->gameObject()->SetActive(true);
  Tick(26);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 55);

  health->TakeDamage(100);
  ASSERT_TRUE(health->isDead);
  Tick(100);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), -45) << "nothing mends the dead";
}

}  // namespace

namespace {

// A level's tanker that stands waiting makes the hub's hook wait for it when it comes out with
// the level; one that does not wait, or one coming out while a trailer is in tow, changes nothing.
TEST_F(HookTest, AWaitingTankerComingOutLeavesTheHookWaitingForIt) {
  GameObject* hubObject = Make("Hub");
  hubObject->AddComponent<Health>();
  auto* hub = hubObject->AddComponent<Character>();
  SettledBike({0, 0.6f, 0}, hubObject);
  hook = bike->GetComponent<Hook>();
  hub->truckHook = hook;
  LoadErrors errors;
  auto prefab = Assets::Load<Prefab>("prefabs/player/tanker.json", errors);
  ASSERT_TRUE(prefab) << errors.ToString();
  Hook::OnAttatchTrigger.Add(this, [this](bool state) { events.push_back(state); });
  auto placeTanker = [&](bool waits, float z) {
    GameObject* level = Make("Level");
    level->SetActive(false);
    GameObject* standing = Instantiate(*prefab, {0, 0.46f, z}, Quaternion(1, 0, 0, 0), level->transform());
    standing->GetComponent<Tanker>()->waitsForHook = waits;
    level->SetActive(true);
    return standing;
  };

  placeTanker(false, 20);
  EXPECT_TRUE(hook->attatched) << "a parked tanker is scenery";
  tanker = placeTanker(true, -6);
  EXPECT_FALSE(hook->attatched);
  EXPECT_EQ(hook->trailerJoint.get(), tanker->GetComponent<ConfigurableJoint>());
  EXPECT_TRUE(events.empty()) << "nothing was let go";

  RideUntil(-1, 0, [&] { return hook->attatched; }, 500);
  ASSERT_TRUE(hook->attatched) << "backing into it hooks it";
  placeTanker(true, 30);
  EXPECT_TRUE(hook->attatched) << "a trailer in tow stays in tow";
  EXPECT_EQ(hook->trailerJoint.get(), tanker->GetComponent<ConfigurableJoint>());
}

}  // namespace
