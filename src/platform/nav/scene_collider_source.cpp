/*
 * Walks the scene's object tree from each root and turns static colliders into navigation
 * triangles. Obstacle status passes from parent to child as an argument, so it reaches a whole
 * subtree but not its siblings. What is left of each object's colliders is then added by shape.
 */
#include "platform/nav/scene_collider_source.h"

#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_obstacle.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"

namespace {

void AddCollider(const Collider& collider, bool walkable, NavGeometry& out) {
  const ColliderGeometry g = collider.geometry();
  const Matrix4x4& m = collider.transform()->localToWorldMatrix();
  switch (g.kind) {
    case ColliderGeometry::Kind::Box: out.AddBox(m, g.center, g.size, walkable); break;
    // A sphere is a capsule whose height equals its diameter, with no straight part; the axis
    // therefore does not matter.
    case ColliderGeometry::Kind::Sphere: out.AddCapsule(m, g.center, g.radius, 2 * g.radius, 1, walkable); break;
    case ColliderGeometry::Kind::Capsule: out.AddCapsule(m, g.center, g.radius, g.height, g.direction, walkable); break;
    case ColliderGeometry::Kind::Mesh:
      if (g.mesh) out.AddMesh(m, g.mesh->vertices, g.mesh->triangles, walkable);
      break;
  }
}

void Visit(GameObject& object, bool underObstacle, NavGeometry& out) {
  if (!object.activeInHierarchy()) return;
  if (NavMeshObstacle* obstacle = object.GetComponent<NavMeshObstacle>(); obstacle && obstacle->enabled()) {
    // A moving one is avoided where it is while the game runs, not where it stood at the start.
    if (obstacle->isMoving()) return;
    underObstacle = true;
  }
  // Skips only the agent object's own colliders; its children are still visited below.
  if (!object.GetComponent<NavMeshAgent>()) {
    for (Collider* c : object.GetComponents<Collider>()) {
      if (!c->isActiveAndEnabled() || c->isTrigger() || c->attachedRigidbody()) continue;
      AddCollider(*c, !underObstacle, out);
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) Visit(*object.child(i), underObstacle, out);
}

}  // namespace

void SceneColliderSource::Collect(Scene& scene, NavGeometry& out) {
  for (std::size_t i = 0; i < scene.rootCount(); ++i) Visit(*scene.root(i), false, out);
}
