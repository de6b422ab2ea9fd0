/*
 * Gives the shooter tests a base class that leaves a character one Init call away from running.
 * Its constructor writes the animation files before anything can load them, adds the systems to
 * the engine and builds one inactive model template, which the characters of a test share along
 * with the gun prefab. A test calls Character, alters settings if it needs to, calls Init itself,
 * and then advances either the whole engine with Tick or just the states manager through its own
 * two ticks. GameManager and the time scale outlive a test, so they are reset around it.
 */
#pragma once
// A running engine with physics and animation, a content folder holding the two shooter
// controllers, a 40 x 40 floor whose top is at y = 0, and helpers that build a shooter in code:
// a humanoid model template (two ragdoll parts, wings at their child path), a gun prefab with
// its hook, muzzle, laser and tracer, a catalogue of two rifles, and the character itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_manager.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_source.h"
#include "platform/content/json.h"
#include "platform/content/layers_file.h"
#include "platform/content/prefab.h"
#include "platform/content/test_content_folder.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"
#include "shooter/animator_hook.h"
#include "shooter/register_shooter_types.h"
#include "shooter/states_manager.h"
#include "shooter/weapon_hook.h"

namespace shooter_test {

/// Parameters and states the shooter code names; layer 1 is the aiming upper body.
inline std::string ControllerText() {
  // The same text serves both controllers, so a test can tell them apart by name only. The Aim
  // layer starts at weight 0, which means a weight of 1 seen by a test was set by the states
  // manager.
  return R"({
    "parameters": [
      {"name": "sprint", "type": "bool"}, {"name": "aim", "type": "bool"},
      {"name": "crouch", "type": "bool"}, {"name": "onAir", "type": "bool"},
      {"name": "moveAmount", "type": "float"}, {"name": "horizontal", "type": "float"},
      {"name": "vertical", "type": "float"}, {"name": "weaponType", "type": "int"}],
    "layers": [
      {"name": "Base", "ikPass": true, "defaultState": "Idle",
       "states": [{"name": "Idle", "clip": "anim/still.clip.json"},
                  {"name": "Death", "clip": "anim/still.clip.json"},
                  {"name": "Switch", "clip": "anim/still.clip.json"}]},
      {"name": "Aim", "weight": 0, "ikPass": true, "defaultState": "Aiming",
       "states": [{"name": "Aiming", "clip": "anim/still.clip.json"}]}]
  })";
}

// References are paths relative to the gun's root object, so renaming a child means changing its
// reference too. The laser's renderer starts disabled, so finding it enabled proves that the code
// under test switched it on.
inline Json GunPrefab() {
  return Json::parse(R"({
    "name": "Rifle",
    "components": [{"type": "WeaponHook", "power": 25,
                    "leftHandIk": {"ref": "./Grip"}, "laserPoint": {"ref": "./Muzzle"},
                    "laserLine": {"ref": "./Muzzle/Laser", "component": "LineRenderer"}}],
    "children": [
      {"name": "Grip", "position": [0, 0, 0.3]},
      {"name": "Muzzle", "position": [0, 0, 0.6], "children": [
        {"name": "Laser", "components": [{"type": "LineRenderer", "enabled": false}]},
        {"name": "Tracer", "components": [{"type": "ParticleSystem",
                                           "main": {"startSpeed": 60, "playOnAwake": false, "looping": false}}]}]}]
  })");
}

class ShooterTest : public ::testing::Test {
 protected:
  ShooterTest() {
    RegisterShooterTypes();
    // Clears whatever an earlier test in the process left in this global state.
    GameManager::Reset();
    // The clip has no tracks, so playing it moves no bone and the poses the tests measure stay as
    // built.
    content.Write("anim/still.clip.json", R"({"length": 1, "loop": true, "tracks": []})");
    content.Write("resources/TPSAnimatorContoller.controller.json", ControllerText());
    content.Write("resources/SwimmingAnimator.controller.json", ControllerText());
    engine.AddSystem(physics);
    engine.AddSystem(animation);
    GameObject* floor = Make("Floor");
    // The box is one unit thick around its centre, so the centre sits half a unit down: -0.5 + 0.5
    // puts the top at 0.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    model = ModelTemplate();
  }
  ~ShooterTest() override {
    Time::SetTimeScale(1);
    GameManager::Reset();
  }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* object = engine.world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    return object;
  }

  /// The model template: skeleton, a chest and a left-foot part (kinematic ragdoll to be), wings.
  GameObject* ModelTemplate() {
    // This local hides the member of the same name, which only the constructor assigns. A test can
    // therefore call the helper again for a private template without replacing the shared one.
    GameObject* model = Make("ModelTemplate");
    model->AddComponent<Animator>()->SetAvatar(HumanoidAvatar());
    BuildHumanoidSkeleton(*model);
    auto part = [&](const char* bone, const Vector3& size) {
      Transform* b = model->transform()->Find(bone);
      // The part is named after the last piece of the bone path: "Hips/Spine/Chest" gives
      // "ChestPart". A path without a slash would keep its whole name, because npos + 1 wraps to
      // 0.
      GameObject* p = Make(std::string(bone).substr(std::string(bone).rfind('/') + 1) + "Part", b->gameObject());
      p->SetLayer(8);
      // Collider and body go on the same object, since the ragdoll lists are expected to pair them
      // entry by entry.
      p->AddComponent<BoxCollider>()->SetSize(size);
      p->AddComponent<Rigidbody>();
    };
    part("Hips/Spine/Chest", {0.4f, 0.4f, 0.25f});
    part("Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot", {0.08f, 0.08f, 0.2f});
    // Wings at child 1 -> child 2 -> first children four times.
    GameObject* extras = Make("Extras", model);
    // A and B only take up the indices 0 and 1, so that Back becomes child 2. The wings are found
    // by position and not by name, so the order in which children are created matters here.
    Make("A", extras);
    Make("B", extras);
    GameObject* at = Make("Back", extras);
    // Each pass hangs the new object under the previous one, giving Back/Mount/Hinge/Axle/Wings.
    for (const char* name : {"Mount", "Hinge", "Axle", "Wings"}) at = Make(name, at);
    model->SetActive(false);
    return model;
  }

  // Every call makes a separate weapon, but all of them point at the one gun prefab. Any id other
  // than "pistol" gets weapon type 1.
  std::shared_ptr<MTP::Weapon> Rifle(const std::string& id, float fireRate = 0.1f) {
    auto w = std::make_shared<MTP::Weapon>();
    w->id = id;
    w->fireRate = fireRate;
    w->weaponType = id == "pistol" ? 2 : 1;
    w->recoilSpeed = 1;
    // Both recoil curves reach 0 at time 1, which matches recoilSpeed; halfway, this one gives
    // -0.1.
    w->recoilZ = AnimationCurve::Linear(0, -0.2f, 1, 0);
    w->recoilY = AnimationCurve::Linear(0, 0.1f, 1, 0);
    w->gunPrefab = gun;
    w->m_h_IK = std::make_shared<MTP::IKPositions>(MTP::IKPositions{{0.1f, -0.1f, 0.4f}, {0, 0, 0}});
    w->o_h_IK = std::make_shared<MTP::IKPositions>(MTP::IKPositions{{0, -0.1f, 0.6f}, {0, 0, 90}});
    return w;
  }

  // Each call returns a new catalogue with its own runtime list, so characters share one only when
  // a test passes it in. The order matters: the dictionary stores positions, rifle 0 and pistol 1.
  std::shared_ptr<MTP::ResourcesManager> Catalogue() {
    auto c = std::make_shared<MTP::ResourcesManager>();
    c->runTime = std::make_shared<MTP::RunTimeReferences>();
    c->all_Weapons = {Rifle("rifle"), Rifle("pistol")};
    return c;
  }

  /// The character on the floor at `at`, not yet initialised.
  MTP::StatesManager* Character(const std::string& name = "Robot", const Vector3& at = Vector3(0.0f),
                                std::shared_ptr<MTP::ResourcesManager> catalogue = nullptr) {
    GameObject* robot = Make(name);
    // Footsteps depend on this tag.
    robot->SetTag("Player");
    robot->transform()->SetPosition(at);
    // Init needs an Animator on the character itself, besides the one on the model.
    robot->AddComponent<Animator>();
    auto* capsule = robot->AddComponent<CapsuleCollider>();
    // Half the height of 1.8, so the capsule's lowest point is at the character's own origin and
    // it stands on the floor at y = 0.
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    robot->AddComponent<AudioSource>()->playOnAwake = true;
    auto* sm = robot->AddComponent<MTP::StatesManager>();
    // This is the shared template; Init replaces the reference with a copy of its own.
    sm->activeModel = model;
    sm->r_manager = catalogue ? catalogue : Catalogue();
    sm->stats = stats;
    sm->weaponManager.mainWeaponId = "rifle";
    sm->weaponManager.secondaryWeaponID = "pistol";
    return sm;
  }

  // Runs whole engine frames, which is also what completes deferred destruction. Calling the
  // states manager's own ticks does not do that.
  void Tick(int frames = 1, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }

  TestContentFolder content;  // before the engine: assets resolve in it
  Engine engine{EngineConfig{}};
  PhysicsSystem physics;
  AnimationSystem animation;
  // The JSON is handed over directly, so no file of this name is written to the content folder.
  std::shared_ptr<const Prefab> gun = std::make_shared<const Prefab>("prefabs/test_rifle.json", GunPrefab());
  // The speed tests expect these numbers back: 2 walking, 6 running, 1 when aiming or crouching.
  std::shared_ptr<MTP::ControllerStats> stats =
      std::make_shared<MTP::ControllerStats>(MTP::ControllerStats{2, 6, 1, 1, 10});
  GameObject* model = nullptr;
};

}  // namespace shooter_test
