#pragma once
// A running engine with the animation system, and helpers to make controllers from JSON text
// (clips inline), objects with animators, and humanoids.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/anim/register_animation_types.h"
#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/conventions.h"

/// A controller from JSON text; fails the test when it does not load.
inline std::shared_ptr<const AnimatorController> ControllerFrom(const std::string& text) {
  LoadErrors errors;
  auto controller = ParseAnimatorController(Json::parse(text), "test.controller.json", errors);
  EXPECT_TRUE(controller) << errors.ToString();
  return controller;
}

/// The load errors of a controller that must not load.
inline LoadErrors ControllerErrors(const std::string& text) {
  LoadErrors errors;
  auto controller = ParseAnimatorController(Json::parse(text), "test.controller.json", errors);
  EXPECT_FALSE(controller) << "the controller loaded";
  EXPECT_FALSE(errors.empty());
  return errors;
}

/// An inline clip of `length` seconds turning "Bone" about y from 0 to `degrees`.
inline std::string TurnClip(float length, float degrees, bool loop = false, const std::string& path = "Bone") {
  return R"({"length": )" + std::to_string(length) + R"(, "loop": )" + (loop ? "true" : "false") +
         R"(, "tracks": [{"path": ")" + path + R"(", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": )" +
         std::to_string(length) + R"(, "value": [0, )" + std::to_string(degrees) + R"(, 0]}]}]})";
}

class AnimTest : public ::testing::Test {
 protected:
  AnimTest() {
    RegisterAnimationTypes();
    engine.AddSystem(animation);
  }

  void Tick(int frames = 1, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = engine.world().CreateGameObject(name);
    if (parent) o->transform()->SetParent(parent->transform(), false);
    return o;
  }

  /// An object "Rig" with a child "Bone" and an animator playing `controller`.
  Animator* MakeAnimated(const std::shared_ptr<const AnimatorController>& controller, const std::string& name = "Rig") {
    GameObject* rig = Make(name);
    bone = Make("Bone", rig)->transform();
    Animator* a = rig->AddComponent<Animator>();
    a->SetController(controller);
    return a;
  }

  /// A humanoid skeleton under a new object with an animator (no controller) and the avatar.
  Animator* MakeHumanoid(const std::string& name = "Humanoid") {
    GameObject* root = Make(name);
    BuildHumanoidSkeleton(*root);
    Animator* a = root->AddComponent<Animator>();
    a->SetAvatar(HumanoidAvatar());
    return a;
  }

  /// Degrees the bone is turned about y.
  float BoneYaw() const { return Math::DeltaAngle(0, bone->localEulerAngles().y); }

  AnimationSystem animation;
  Engine engine{EngineConfig{}};
  Transform* bone = nullptr;
};
