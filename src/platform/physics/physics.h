#pragma once
// What game code asks the physics: ray casts, sphere casts and overlaps against the colliders of
// the running scene, gravity, layer masks and the layer collision matrix. Queries see the world
// as the last physics step left it (plus colliders added since); a transform moved by game code
// reaches the physics at the next step, or at once with SyncTransforms(). Without a physics
// system every query finds nothing.
//
// A ray that starts inside a box, sphere or capsule does not hit that collider. Queries pass
// through triggers unless they ask for them (QueryTriggerInteraction::Collide, or queriesHitTriggers
// on): a trigger volume is an area that notices things, never a wall for a shot or a camera.

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/core/layers.h"
#include "platform/math/types.h"
#include "platform/physics/physics_types.h"

namespace Physics {

/// Every layer but "Ignore Raycast".
LayerMask DefaultRaycastLayers();
LayerMask AllLayers();
/// The mask of the named layers; unknown names are left out with an error line.
LayerMask GetMask(std::initializer_list<std::string_view> layerNames);
/// The layer number of a name, -1 when there is none.
int NameToLayer(std::string_view layerName);

/// Metres per second squared; set from each scene's settings when it loads.
Vector3 gravity();
void SetGravity(const Vector3& gravity);
/// What QueryTriggerInteraction::UseGlobal means (off by default: triggers are passed through).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);

/// Whether bodies on these two layers collide (the matrix comes from content/layers.json).
bool GetIgnoreLayerCollision(int layerA, int layerB);
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);

/// Brings transforms moved by game code into the physics now instead of at the next step.
void SyncTransforms();

/// The nearest hit along the ray within maxDistance (inclusive). The direction need not be unit;
/// a zero direction hits nothing.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask layerMask = DefaultRaycastLayers(),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
             LayerMask layerMask = DefaultRaycastLayers(),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, LayerMask layerMask = DefaultRaycastLayers(),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Every collider along the ray, one hit each, nearest first.
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                   LayerMask layerMask = DefaultRaycastLayers(),
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// The nearest collider a sphere of `radius` meets when swept along the ray; colliders the
/// sphere already overlaps where it starts are not hit.
bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance = kInfinity, LayerMask layerMask = DefaultRaycastLayers(),
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Every collider touching or inside the sphere, in a stable order.
std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, LayerMask layerMask = AllLayers(),
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

}  // namespace Physics
