// NavMesh:: queries on the current system's mesh.

#include "platform/nav/navigation_system.h"

namespace NavMesh {

// Clears hit first, so a failed call leaves no old result. The search area is a box, so the true
// distance is checked afterwards: with maxDistance 1, a point offset by (0.9, 0.9, 0) is 1.27 away
// and refused. The negated comparison also turns away NaN.
bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) {
  hit = NavMeshHit{};
  const NavigationSystem* system = NavigationSystem::Current();
  const NavigationMesh* mesh = system ? system->mesh() : nullptr;
  if (!mesh || !(maxDistance > 0)) return false;
  const std::optional<NavPoint> p = mesh->Nearest(source, Vector3(maxDistance));
  if (!p) return false;
  const float distance = glm::length(p->position - source);
  if (distance > maxDistance) return false;
  hit = {p->position, distance, true};
  return true;
}

// Both ends are first moved to the nearest mesh point within the extents. A partial path also
// returns true, so callers must read status to know whether the target is reached.
bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) {
  path = NavMeshPath{};
  const NavigationSystem* system = NavigationSystem::Current();
  const NavigationMesh* mesh = system ? system->mesh() : nullptr;
  if (!mesh) return false;
  const Vector3 extents(2, 4, 2);
  const std::optional<NavPoint> from = mesh->Nearest(source, extents);
  const std::optional<NavPoint> to = mesh->Nearest(target, extents);
  if (!from || !to) return false;
  bool complete = false;
  path.corners = mesh->Path(*from, *to, complete);
  if (path.corners.empty()) return false;
  path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return true;
}

}  // namespace NavMesh
