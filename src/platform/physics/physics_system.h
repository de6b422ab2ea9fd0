#pragma once
// PhysicsSystem: the engine service that runs the rigid-body simulation (Bullet behind it). One
// simulation world per loaded scene, recreated when a scene loads, with the scene's gravity.
// Once per engine fixed step, after FixedUpdate: transforms that game code changed since the last
// step reach their bodies, the world takes one step, dynamic bodies write their poses back, then
// collision and trigger callbacks run.
//
// The app makes one and adds it to the engine:
//   PhysicsSystem physics;        // lives as long as the engine runs
//   engine.AddSystem(physics);
// Components find the current system through Current(); with none they do nothing.

#include <cstdint>
#include <memory>

#include "platform/app/engine.h"

class PhysicsWorld;
class Collider;
class Rigidbody;
class ConfigurableJoint;
class WheelCollider;

class PhysicsSystem final : public EngineSystem {
 public:
  /// Becomes the current system and takes in every collider, body, joint and wheel that is
  /// already active in the engine's world.
  PhysicsSystem();
  /// Lets go of every component (they go quiet) and leaves the engine it was added to.
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  /// The system components join, or null when there is none.
  static PhysicsSystem* Current();

  int priority() const override { return -100; }  // before other systems' fixed work
  void OnSceneLoaded(Scene& scene) override;
  void OnSceneUnloading(Scene& scene) override;
  void FixedStep(float dt) override;

  /// Physics steps taken since the system was made.
  std::int64_t stepCount() const;

  // --- what the components call (joining, leaving, settings changed) ---
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Changed(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Changed(Rigidbody& body);
  void Add(ConfigurableJoint& joint);
  void Remove(ConfigurableJoint& joint);
  void Changed(ConfigurableJoint& joint);
  void Add(WheelCollider& wheel);
  void Remove(WheelCollider& wheel);

  /// The simulation this service steps (for the physics folder's own code).
  PhysicsWorld& world() { return *world_; }

 private:
  std::unique_ptr<PhysicsWorld> world_;
};
