/*
 * Forwards the static physics calls of game code to the world of the current physics system, which
 * is looked up anew on every call. Without a system, queries come back empty and gravity falls
 * back to a stored value. The trigger setting is kept here and is merged with the layer mask into
 * one filter before a query reaches the world. Layer collision changes go to the shared matrix
 * first and then to the running world.
 */
#include "platform/physics/physics.h"

#include "platform/content/layers_file.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/finite_check.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"

namespace {

// Off: game rays (shots, aim, ground, camera) pass through trigger volumes unless they ask for them.
bool& HitTriggers() {
  static bool hit = false;
  return hit;
}

// Gravity kept while there is no physics system, so a value set early is not lost.
Vector3& StandingGravity() {
  static Vector3 gravity{0.0f, -9.81f, 0.0f};
  return gravity;
}

// Null while there is no physics system, so callers test it before use.
PhysicsWorld* CurrentWorld() {
  PhysicsSystem* system = PhysicsSystem::Current();
  return system ? &system->world() : nullptr;
}

PhysicsWorld::QueryFilter Filter(LayerMask mask, QueryTriggerInteraction triggers) {
  PhysicsWorld::QueryFilter filter;
  filter.layers = mask;
  // Collide hits triggers whatever the global setting; UseGlobal follows it; any other value
  // passes through them.
  filter.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && HitTriggers());
  return filter;
}

}  // namespace

// Null for a hit that was never filled in.
GameObject* RaycastHit::gameObject() const { return transform ? transform->gameObject() : nullptr; }

namespace Physics {

LayerMask DefaultRaycastLayers() {
  // 1u << 2 is 4, so the mask has every bit set but that one.
  static const LayerMask mask{~(1u << 2)};  // layer 2 is "Ignore Raycast"
  return mask;
}

LayerMask AllLayers() { return LayerMask::All(); }

LayerMask GetMask(std::initializer_list<std::string_view> layerNames) {
  LayerMask mask;
  for (std::string_view name : layerNames) {
    // Layer numbers become bits: finding layers 3 and 5 adds 8 and 32. An unknown name adds no
    // bit, and the remaining names still count.
    if (const auto layer = Layers::Find(name)) mask.value |= 1u << *layer;
    else Debug::LogError("Physics::GetMask: no layer named \"" + std::string(name) + "\"");
  }
  return mask;
}

int NameToLayer(std::string_view layerName) { return Layers::NameToLayer(layerName); }

Vector3 gravity() {
  PhysicsWorld* world = CurrentWorld();
  return world ? world->gravity() : StandingGravity();
}

void SetGravity(const Vector3& value) {
  if (!IsFinite(value)) {
    Debug::LogError("Physics::SetGravity: refused a gravity that is not finite");
    return;
  }
  // Stored even when a world exists, so gravity() still returns this value once the system is
  // gone.
  StandingGravity() = value;
  if (PhysicsWorld* world = CurrentWorld()) world->SetGravity(value);
}

bool queriesHitTriggers() { return HitTriggers(); }
void SetQueriesHitTriggers(bool hit) { HitTriggers() = hit; }

bool GetIgnoreLayerCollision(int layerA, int layerB) { return LayerCollisions::Ignored(layerA, layerB); }

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // Checked here because the numbers index a matrix with Layers::Count layers a side; a wrong one
  // is logged and the matrix left alone.
  if (layerA < 0 || layerA >= Layers::Count || layerB < 0 || layerB >= Layers::Count) {
    Debug::LogError("Physics::IgnoreLayerCollision: layers are 0 to 31, got " + std::to_string(layerA) + " and " +
                    std::to_string(layerB));
    return;
  }
  // Setting the state it already has returns early and spares the world a filter refresh.
  if (LayerCollisions::Ignored(layerA, layerB) == ignore) return;
  LayerCollisions::SetIgnored(layerA, layerB, ignore);
  // The matrix alone does not reach bodies already in the world, so their filters are refreshed.
  if (PhysicsWorld* world = CurrentWorld()) world->RefreshFilters();
}

void SyncTransforms() {
  if (PhysicsWorld* world = CurrentWorld()) {
    // Pending changes are flushed before the moved transforms are taken in.
    world->Flush();
    world->SyncTransformsIn();
  }
}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
             QueryTriggerInteraction triggers) {
  PhysicsWorld* world = CurrentWorld();
  if (!world) return false;
  std::optional<RaycastHit> found = world->RaycastNearest(origin, direction, maxDistance, Filter(layerMask, triggers));
  if (!found) return false;
  // hit is written only on success; after a miss the caller's value is unchanged.
  hit = *found;
  return true;
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
             QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   LayerMask layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = CurrentWorld();
  if (!world) return {};
  return world->RaycastEvery(origin, direction, maxDistance, Filter(layerMask, triggers));
}

bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                LayerMask layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = CurrentWorld();
  if (!world) return false;
  std::optional<RaycastHit> found =
      world->SphereCastNearest(origin, radius, direction, maxDistance, Filter(layerMask, triggers));
  if (!found) return false;
  hit = *found;
  return true;
}

std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, LayerMask layerMask,
                                     QueryTriggerInteraction triggers) {
  PhysicsWorld* world = CurrentWorld();
  if (!world) return {};
  return world->OverlapSphereAll(position, radius, Filter(layerMask, triggers));
}

}  // namespace Physics
