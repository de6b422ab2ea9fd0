#pragma once
// The built-in geometry source: every enabled, solid (not trigger) collider of a scene's active
// objects that no rigid body moves. Colliders on an object carrying a NavMeshAgent are left out
// (an agent's own capsule is not ground); those under a NavMeshObstacle are not walkable, and
// those under a moving one are left out (the crowd steers round it where it is).

#include "platform/nav/nav_geometry.h"

class SceneColliderSource final : public NavGeometrySource {
 public:
  void Collect(Scene& scene, NavGeometry& out) override;
};
