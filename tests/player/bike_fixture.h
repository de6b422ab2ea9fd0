#pragma once
// The motorbike form from its real prefab (content/prefabs/player/bike_form.json, with its clips,
// torque curves and wheel-slip effect) under a stand-in player root, on a 1000 x 1000 road whose
// top is at y = 0, in an engine with physics, sound and particles. The rider's hands are the
// script input source; frames are 0.02 s, one physics step each.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/engine.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/content/asset.h"
#include "platform/content/engine_types.h"
#include "platform/content/instantiate.h"
#include "platform/content/layers_file.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/fx/fx_system.h"
#include "platform/fx/register_effects_types.h"
#include "platform/audio/register_audio_types.h"
#include "platform/math/conventions.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/register_physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/time/time.h"
#include "player/brintak_ki_bike.h"
#include "player/hook.h"
#include "player/register_bike_types.h"
#include "player/register_player_types.h"
#include "support/game_content.h"

class BikeTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  BikeTest() {
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterEffectsTypes();
    RegisterBikeTypes();
    RegisterPlayerTypes();  // the form's camera anchor
    engine = std::make_unique<Engine>(GameContentConfig());
    engine->AddSystem(physics);
    engine->AddSystem(audio);
    engine->AddSystem(effects);
    GameObject* road = Make("Road");
    road->transform()->SetPosition({0, -0.5f, 0});
    road->AddComponent<BoxCollider>()->SetSize({1000, 1, 1000});
  }
  ~BikeTest() override {
    Hook::OnAttatchTrigger.Clear();
    engine.reset();
    LayerCollisions::Reset();
    Layers::ResetToBuiltIn();
  }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* object = engine->world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    return object;
  }

  /// A bike form under `root` (by default a new stand-in player root), at `at` heading along +z,
  /// before its first frame.
  BrintakKiBike* MakeBike(const Vector3& at, GameObject* root = nullptr) {
    LoadErrors errors;
    auto prefab = Assets::Load<Prefab>("prefabs/player/bike_form.json", errors);
    EXPECT_TRUE(prefab) << errors.ToString();
    if (!prefab) return nullptr;
    if (!root) root = Make("Player");
    GameObject* form = Instantiate(*prefab, at, Quaternion(1, 0, 0, 0), root->transform());
    return form ? form->GetComponent<BrintakKiBike>() : nullptr;
  }
  /// The bike of the test, after its first frame.
  BrintakKiBike* SpawnBike(const Vector3& at = {0, 0.6f, 0}, GameObject* root = nullptr) {
    bike = MakeBike(at, root);
    EXPECT_NE(bike, nullptr);
    if (!bike) return nullptr;
    player = bike->transform()->parent()->gameObject();
    body = bike->GetComponent<Rigidbody>();
    Tick();
    return bike;
  }
  /// Spawns the bike and lets it settle on the road for a second.
  BrintakKiBike* SettledBike(const Vector3& at = {0, 0.6f, 0}, GameObject* root = nullptr) {
    SpawnBike(at, root);
    Tick(50);
    return bike;
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Tick(kFrame);
  }
  /// Holds the stick at (steer, throttle) for `frames` frames.
  void Ride(float throttle, float steer, int frames) {
    engine->input().SetAxis(InputSource::Script, "Vertical", throttle);
    engine->input().SetAxis(InputSource::Script, "Horizontal", steer);
    Tick(frames);
  }
  /// Rides at `throttle` until `done` holds or `maxFrames` pass; the frames it took.
  template <class Done>
  int RideUntil(float throttle, float steer, Done done, int maxFrames = 3000) {
    engine->input().SetAxis(InputSource::Script, "Vertical", throttle);
    engine->input().SetAxis(InputSource::Script, "Horizontal", steer);
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return i;
      Tick();
    }
    return maxFrames;
  }
  /// Puts the settled bike somewhere else, moving at `velocity` along the way it faces.
  void Teleport(const Vector3& position, const Quaternion& rotation, const Vector3& velocity = Vector3(0.0f)) {
    bike->transform()->SetPositionAndRotation(position, rotation);
    body->SetVelocity(velocity);
    body->SetAngularVelocity(Vector3(0.0f));
  }
  float UpDot() const { return bike->transform()->up().y; }
  WheelCollider& Front() const { return *bike->FrontWheelCollider; }
  WheelCollider& Rear() const { return *bike->RearWheelCollider; }
  /// Children of the bike with that name (sound sources made at run time, live this frame).
  int ChildrenNamed(const std::string& name) const {
    int count = 0;
    for (std::size_t i = 0; i < bike->gameObject()->childCount(); ++i)
      if (bike->gameObject()->child(i)->name() == name) ++count;
    return count;
  }

  PhysicsSystem physics;
  AudioSystem audio{AudioSystem::Options{.openDevice = false}};
  FxSystem effects;
  std::unique_ptr<Engine> engine;
  GameObject* player = nullptr;
  BrintakKiBike* bike = nullptr;
  Rigidbody* body = nullptr;
};
