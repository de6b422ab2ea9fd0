#pragma once
// A running engine with the navigation system, and helpers for levels made of box colliders.

#include <gtest/gtest.h>

#include <string>

#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/conventions.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_obstacle.h"
#include "platform/nav/navigation_system.h"
#include "platform/nav/register_navigation_types.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"

class NavTest : public ::testing::Test {
 protected:
  NavTest() {
    RegisterNavigationTypes();
    engine.AddSystem(navigation);
  }

  void Tick(int frames = 1, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }

  /// A static box: centre and full size in world units.
  GameObject* Box(const std::string& name, const Vector3& center, const Vector3& size) {
    GameObject* o = engine.world().CreateGameObject(name);
    o->transform()->SetPosition(center);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  /// Flat ground whose top is y = 0, `half` units each way from the origin.
  GameObject* Ground(float half = 20, const Vector3& at = Vector3(0.0f)) {
    return Box("Ground", at + Vector3(0, -0.5f, 0), {2 * half, 1, 2 * half});
  }
  bool Build() { return navigation.Build(engine.world().activeScene()); }

  NavMeshAgent* Agent(const std::string& name, const Vector3& at) {
    GameObject* o = engine.world().CreateGameObject(name);
    o->transform()->SetPosition(at);
    return o->AddComponent<NavMeshAgent>();
  }

  /// Runs frames until `done` or `seconds` pass; returns whether `done` came true.
  template <class Done>
  bool RunUntil(Done done, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / 0.02f); ++frame) {
      Tick();
      if (done()) return true;
    }
    return false;
  }

  static float Flat(const Vector3& a, const Vector3& b) { return glm::length(Vector3(a.x - b.x, 0, a.z - b.z)); }
  /// The part of `v` across the ground.
  static Vector3 AcrossGround(const Vector3& v) { return {v.x, 0, v.z}; }

  NavigationSystem navigation;
  Engine engine{EngineConfig{}};
};

/// The same with physics: agents on bodies, pushes, moving things.
class NavPhysicsTest : public NavTest {
 protected:
  NavPhysicsTest() { engine.AddSystem(physics); }

  /// A robot: an agent on a dynamic 80 kg body with an upright capsule (radius 0.5, height 2)
  /// whose bottom is the object's origin; its rotation is frozen, as a walking robot's is.
  NavMeshAgent* Robot(const std::string& name, const Vector3& at) {
    NavMeshAgent* agent = Agent(name, at);
    auto* capsule = agent->gameObject()->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    auto* body = agent->gameObject()->AddComponent<Rigidbody>();
    body->SetMass(80);
    body->SetFreezeRotation(true);
    return agent;
  }
  /// A dynamic box of `mass` kg.
  Rigidbody* Crate(const std::string& name, const Vector3& center, const Vector3& size, float mass) {
    auto* body = Box(name, center, size)->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
  }

  PhysicsSystem physics;  // after the engine, so it goes first
};
