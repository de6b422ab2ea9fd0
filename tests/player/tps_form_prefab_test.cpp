// The shipped robot form for the simpler controller (content/prefabs/player/robot_tps_form.json),
// which a level designer can put in the hub instead of the shooter robot: it loads whole, stands
// on the ground, walks with the stick, and its death plays "Death".

#include <gtest/gtest.h>

#include <memory>

#include "core/game_manager.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_hash.h"
#include "platform/anim/register_animation_types.h"
#include "platform/app/engine.h"
#include "platform/content/engine_types.h"
#include "platform/content/instantiate.h"
#include "platform/content/layers_file.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/content/prefab.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/fx/register_effects_types.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/register_physics_types.h"
#include "player/character.h"
#include "player/health.h"
#include "player/health_registration.h"
#include "player/register_player_types.h"
#include "player/tps_controller.h"
#include "support/game_content.h"

namespace {

class TpsFormPrefab : public ::testing::Test {
 protected:
  TpsFormPrefab() {
    // Types are registered before the prefab is loaded, because its components are looked up by
    // their registered names.
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    RegisterEffectsTypes();
    RegisterAnimationTypes();
    RegisterHealthTypes();
    RegisterPlayerTypes();
    GameManager::Reset();
    LoadErrors layerErrors;
    // A failed load is recorded and the test runs on, since gtest's fatal ASSERT macros cannot be
    // used in a constructor.
    EXPECT_TRUE(LoadLayers(layerErrors)) << layerErrors.ToString();  // the robot's body parts pass through its capsule
    engine_->AddSystem(physics_);
    engine_->AddSystem(animation_);
    GameObject* ground = engine_->world().CreateGameObject("Ground");
    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    hub_ = engine_->world().CreateGameObject("Player");
    hub_->AddComponent<Health>();
  }
  // Layer names, layer collisions and the game manager are global state, so they are put back or
  // the next test would inherit them.
  ~TpsFormPrefab() override {
    GameManager::Reset();
    LayerCollisions::Reset();
    Layers::ResetToBuiltIn();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Tick(0.02f);
  }

  PhysicsSystem physics_;
  AnimationSystem animation_;
  // Declared after both systems, so it is destroyed before them: members go in reverse order, and
  // the engine has been given these systems.
  std::unique_ptr<Engine> engine_ = std::make_unique<Engine>(GameContentConfig());
  GameObject* hub_ = nullptr;
};

TEST_F(TpsFormPrefab, TheShippedFormWalksWithTheStickAndPlaysItsDeath) {
  LoadErrors errors;
  auto prefab = Assets::Load<Prefab>("prefabs/player/robot_tps_form.json", errors);
  ASSERT_TRUE(prefab) << errors.ToString();
  // The form starts 0.05 above the floor, unrotated (w comes first in the quaternion), as a child
  // of the hub.
  GameObject* form = Instantiate(*prefab, {0, 0.05f, 0}, Quaternion(1, 0, 0, 0), hub_->transform());
  ASSERT_NE(form, nullptr);
  auto* hub = hub_->AddComponent<Character>();
  hub->controllers = {form};
  form->SetActive(true);
  // Ten frames are 0.2 s, enough to drop the 0.05 and let the controller see the ground.
  Frames(10);
  auto* tps = form->GetComponent<TPSController>();
  ASSERT_NE(tps, nullptr);
  EXPECT_TRUE(tps->grounded) << "it stands on the ground";
  EXPECT_EQ(tps->activeStateID, "Normal");

  // The axis keeps its value across frames until it is set back to 0 below.
  engine_->input().SetAxis(InputSource::Script, "Vertical", 1);
  Frames(100);
  engine_->input().SetAxis(InputSource::Script, "Vertical", 0);
  // 100 frames of 0.02 s make 2 s, so passing 3 units needs an average above 1.5 units per second.
  EXPECT_GT(form->transform()->position().z, 3) << "two seconds of walking";
  EXPECT_NEAR(form->transform()->position().y, 0, 0.2f);

  // The damage goes to the hub's Health, while the animator checked is the form's, so the death
  // has to travel from parent to form.
  hub_->GetComponent<Health>()->TakeDamage(1000);
  Frames(5);
  EXPECT_EQ(form->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).shortNameHash, AnimatorHash("Death"));
}

}  // namespace
