#pragma once
// A running engine with a physics system, helpers that build bodies and colliders in code, and
// a script that writes down every contact callback it hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/content/layers_file.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/script.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene.h"

/// Writes "<Hook> <other object>" for each contact callback; keeps the last collision record.
class ContactLog : public Script {
 public:
  void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }
  void OnTriggerEnter(Collider* other) override { Note("TriggerEnter", other); }
  void OnTriggerStay(Collider* other) override { Note("TriggerStay", other); }
  void OnTriggerExit(Collider* other) override { Note("TriggerExit", other); }

  /// The lines so far, with runs of the same Stay line folded into one.
  std::vector<std::string> Folded() const {
    std::vector<std::string> out;
    for (const std::string& line : lines)
      if (out.empty() || out.back() != line || line.find("Stay") == std::string::npos) out.push_back(line);
    return out;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
  }

  std::vector<std::string> lines;
  std::vector<Collision> collisions;

 private:
  void Note(const char* hook, const Collision& c) {
    lines.push_back(std::string(hook) + " " + (c.gameObject ? c.gameObject->name() : "?"));
    collisions.push_back(c);
  }
  void Note(const char* hook, Collider* other) {
    lines.push_back(std::string(hook) + " " + (other ? other->gameObject()->name() : "?"));
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { engine.AddSystem(physics); }
  ~PhysicsTest() override {
    LayerCollisions::Reset();
    Layers::ResetToBuiltIn();
    Physics::SetQueriesHitTriggers(false);
  }

  /// Runs frames of `dt` seconds (one physics step each at the default 0.02 s).
  void Tick(int frames = 1, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }

  GameObject* Make(const std::string& name, const Vector3& position = Vector3(0.0f), GameObject* parent = nullptr) {
    GameObject* object = engine.world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    object->transform()->SetPosition(position);
    return object;
  }
  BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size,
                   GameObject* parent = nullptr) {
    auto* box = Make(name, position, parent)->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }
  SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius,
                         GameObject* parent = nullptr) {
    auto* sphere = Make(name, position, parent)->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    return sphere;
  }
  /// A dynamic ball of mass 1.
  Rigidbody* Ball(const std::string& name, const Vector3& position, float radius = 0.5f) {
    SphereCollider* sphere = Sphere(name, position, radius);
    return sphere->gameObject()->AddComponent<Rigidbody>();
  }
  /// A 40 x 1 x 40 static floor whose top is at y = 0.
  BoxCollider* Ground() { return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

  Engine engine{EngineConfig{}};
  PhysicsSystem physics;  // after the engine, so it goes first
};
