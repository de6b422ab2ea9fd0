/*
 * Forwards engine events and component changes to the one PhysicsWorld it owns, and keeps the
 * process-wide pointer through which components find the current system.
 */
#include "platform/physics/physics_system.h"

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"

namespace {
PhysicsSystem*& CurrentSystem() {
  static PhysicsSystem* current = nullptr;
  return current;
}
}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>(*this)) {
  // The newest system takes the slot, even while an older one is still alive.
  CurrentSystem() = this;
  if (World* world = World::Current()) {
    world_->SetGravity(world->activeScene().settings.gravity);
    // Colliders, bodies and joints are only queued here; the next Flush builds them.
    world_->Adopt(*world);
  }
}

PhysicsSystem::~PhysicsSystem() {
  if (Engine* engine = Engine::TryCurrent()) engine->RemoveSystem(*this);
  // Clears the record and system pointers held by components, which would otherwise dangle once
  // the world is gone.
  world_->ReleaseAll();
  // If A is made and then B, destroying A leaves B current.
  if (CurrentSystem() == this) CurrentSystem() = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() { return CurrentSystem(); }

// Components that have already joined keep their records and move into the new Bullet world; this
// also clears the unloading flag set by BeginUnload.
void PhysicsSystem::OnSceneLoaded(Scene& scene) { world_->Recreate(scene.settings.gravity); }
void PhysicsSystem::OnSceneUnloading(Scene& /*scene*/) { world_->BeginUnload(); }
void PhysicsSystem::FixedStep(float dt) { world_->Step(dt); }
std::int64_t PhysicsSystem::stepCount() const { return world_->stepCount(); }

void PhysicsSystem::Add(Collider& collider) { world_->Add(collider); }
void PhysicsSystem::Remove(Collider& collider) { world_->Remove(collider); }
void PhysicsSystem::Changed(Collider& collider) { world_->Changed(collider); }
void PhysicsSystem::Add(Rigidbody& body) { world_->Add(body); }
void PhysicsSystem::Remove(Rigidbody& body) { world_->Remove(body); }
void PhysicsSystem::Changed(Rigidbody& body) { world_->Changed(body); }
void PhysicsSystem::Add(ConfigurableJoint& joint) { world_->Add(joint); }
void PhysicsSystem::Remove(ConfigurableJoint& joint) { world_->Remove(joint); }
void PhysicsSystem::Changed(ConfigurableJoint& joint) { world_->Changed(joint); }
void PhysicsSystem::Add(WheelCollider& wheel) { world_->Add(wheel); }
void PhysicsSystem::Remove(WheelCollider& wheel) { world_->Remove(wheel); }
