/*
 * Keeps the obstacle in the list of enabled ones and tells whether it counts as moving.
 */
#include "platform/nav/nav_mesh_obstacle.h"

#include "platform/core/enabled_list.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

NavMeshObstacle::~NavMeshObstacle() { EnabledList<NavMeshObstacle>::Leave(this); }

// Worked out afresh on each call, so a body added or removed later changes the answer. The kind of
// body is not looked at: a kinematic one counts too.
bool NavMeshObstacle::isMoving() const { return moving || gameObject()->GetComponentInParent<Rigidbody>(true); }

void NavMeshObstacle::OnEnable() { EnabledList<NavMeshObstacle>::Join(this); }

void NavMeshObstacle::OnDisable() { EnabledList<NavMeshObstacle>::Leave(this); }

void NavMeshObstacle::Describe(Fields<NavMeshObstacle>& f) {
  f.Field("moving", &NavMeshObstacle::moving)
      .Help("moves while the game runs: agents steer round it where it is, the mesh is not cut round where it started");
}
