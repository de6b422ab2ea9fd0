// NavigationSystem: moving obstacles as circles in the crowd. Each frame every moving
// NavMeshObstacle's footprint (its solid colliders seen from above, in its own axes) is covered
// by a row of circles along its long side; each circle is a crowd member that does not steer,
// put where the obstacle now is with the obstacle's velocity. Agents steer round them as round
// other agents and the crowd pushes agents out of them.

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

#include "platform/core/enabled_list.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/nav/crowd_internal.h"
#include "platform/nav/nav_mesh_obstacle.h"
#include "platform/physics/collider.h"

namespace {

constexpr int kMostCirclesPerObstacle = 8;
// Circle centres no farther apart than this many radii, so little of the footprint sticks out.
constexpr float kCircleSpacing = 1.2f;

// The obstacle's footprint from above: a rectangle in the obstacle's own flat axes.
struct Footprint {
  Vector3 center{0.0f};
  Vector3 along{1, 0, 0};  // unit, horizontal: the long side
  float halfLength = 0, halfWidth = 0;
  float bottom = 0, height = 0;
  bool empty = true;
};

// The local box round a collider's shape.
void LocalBox(const ColliderGeometry& g, Vector3& center, Vector3& half) {
  center = g.center;
  switch (g.kind) {
    case ColliderGeometry::Kind::Box: half = g.size * 0.5f; break;
    case ColliderGeometry::Kind::Sphere: half = Vector3(g.radius); break;
    case ColliderGeometry::Kind::Capsule:
      half = Vector3(g.radius);
      half[std::clamp(g.direction, 0, 2)] = std::max(g.radius, g.height * 0.5f);
      break;
    case ColliderGeometry::Kind::Mesh: {
      if (!g.mesh || g.mesh->vertices.empty()) {
        half = Vector3(0.0f);
        return;
      }
      Vector3 lo = g.mesh->vertices.front(), hi = lo;
      for (const Vector3& v : g.mesh->vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
      center = (lo + hi) * 0.5f;
      half = (hi - lo) * 0.5f;
      break;
    }
  }
}

Footprint FootprintOf(const NavMeshObstacle& obstacle) {
  Footprint f;
  const Transform& t = *obstacle.transform();
  Vector3 forward = Horizontal(t.forward());
  if (glm::length(forward) < 1e-4f) forward = Vector3(0, 0, 1);
  forward = glm::normalize(forward);
  const Vector3 right(forward.z, 0, -forward.x);
  float lo[2] = {0, 0}, hi[2] = {0, 0};
  for (const Collider* c : obstacle.gameObject()->GetComponentsInChildren<Collider>()) {
    if (!c->isActiveAndEnabled() || c->isTrigger()) continue;
    Vector3 center, half;
    LocalBox(c->geometry(), center, half);
    const Matrix4x4& m = c->transform()->localToWorldMatrix();
    for (int i = 0; i < 8; ++i) {
      const Vector3 local = center + Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
      const Vector3 p(m * Vector4(local, 1.0f));
      const float u = glm::dot(p, right), w = glm::dot(p, forward);
      if (f.empty) {
        lo[0] = hi[0] = u, lo[1] = hi[1] = w;
        f.bottom = p.y, f.height = p.y;
        f.empty = false;
      }
      lo[0] = std::min(lo[0], u), hi[0] = std::max(hi[0], u);
      lo[1] = std::min(lo[1], w), hi[1] = std::max(hi[1], w);
      f.bottom = std::min(f.bottom, p.y), f.height = std::max(f.height, p.y);
    }
  }
  if (f.empty) return f;
  f.height -= f.bottom;
  const float halfRight = (hi[0] - lo[0]) * 0.5f, halfForward = (hi[1] - lo[1]) * 0.5f;
  f.center = right * ((lo[0] + hi[0]) * 0.5f) + forward * ((lo[1] + hi[1]) * 0.5f);
  f.center.y = f.bottom;
  const bool longForward = halfForward >= halfRight;
  f.along = longForward ? forward : right;
  f.halfLength = longForward ? halfForward : halfRight;
  f.halfWidth = longForward ? halfRight : halfForward;
  return f;
}

// Circle centres along the footprint's long side, all of radius halfWidth.
std::vector<Vector3> CirclesOver(const Footprint& f) {
  const float r = std::max(0.05f, f.halfWidth);
  const float span = std::max(0.0f, f.halfLength - r) * 2;
  const int count = std::clamp(static_cast<int>(std::ceil(span / (kCircleSpacing * r))) + 1, 1, kMostCirclesPerObstacle);
  std::vector<Vector3> centers;
  for (int i = 0; i < count; ++i) {
    const float s = count == 1 ? 0 : -span * 0.5f + span * static_cast<float>(i) / static_cast<float>(count - 1);
    centers.push_back(f.center + f.along * s);
  }
  return centers;
}

}  // namespace

int NavigationSystem::movingObstacleCount() const {
  if (!crowd_) return 0;
  return static_cast<int>(crowd_->obstacles.size());
}

void NavigationSystem::UpdateMovingObstacles(float dt) {
  Crowd& c = *crowd_;
  dtCrowd& crowd = *c.crowd;
  for (Crowd::Obstacle& o : c.obstacles) o.seen = false;
  int circlesInUse = 0;
  for (const Crowd::Obstacle& o : c.obstacles) circlesInUse += static_cast<int>(o.circles.size());

  for (NavMeshObstacle* obstacle : EnabledList<NavMeshObstacle>::All()) {
    if (!obstacle->isMoving()) continue;
    auto record = std::find_if(c.obstacles.begin(), c.obstacles.end(), [&](const Crowd::Obstacle& o) { return o.obstacle == obstacle; });
    const Vector3 position = obstacle->transform()->position();
    if (record == c.obstacles.end()) {
      c.obstacles.push_back({obstacle, {}, position, false});
      record = c.obstacles.end() - 1;
    }
    record->seen = true;
    const Vector3 velocity = dt > 0 ? Horizontal(position - record->lastPosition) / dt : Vector3(0.0f);
    record->lastPosition = position;

    const Footprint f = FootprintOf(*obstacle);
    const std::vector<Vector3> centers = f.empty ? std::vector<Vector3>() : CirclesOver(f);
    const float radius = std::max(0.05f, f.halfWidth);
    // A new shape (or the first frame): new circles.
    if (record->circles.size() != centers.size()) {
      for (int index : record->circles)
        if (index >= 0) crowd.removeAgent(index);
      circlesInUse -= static_cast<int>(record->circles.size());
      record->circles.clear();
      if (circlesInUse + static_cast<int>(centers.size()) > Crowd::kObstacleCircles) {
        if (!c.reportedObstacleLimit)
          Debug::LogError("moving obstacle " + obstacle->gameObject()->path() + " is not avoided: the moving obstacles need more than " +
                          std::to_string(Crowd::kObstacleCircles) + " circles");
        c.reportedObstacleLimit = true;
        continue;
      }
      record->circles.assign(centers.size(), -1);
      circlesInUse += static_cast<int>(centers.size());
    }
    for (std::size_t i = 0; i < centers.size(); ++i) {
      int& index = record->circles[i];
      const std::optional<NavPoint> at = mesh_->Nearest(centers[i], {radius, std::max(2.0f, f.height), radius});
      if (!at) {
        // Off the mesh: nobody walks there to meet it.
        if (index >= 0) crowd.removeAgent(index);
        index = -1;
        continue;
      }
      if (index < 0) {
        dtCrowdAgentParams params{};
        params.radius = radius;
        params.height = std::max(0.1f, f.height);
        params.collisionQueryRange = radius;  // it looks at nobody; agents look at it
        index = crowd.addAgent(&at->position.x, &params);
        if (index < 0) continue;
      }
      dtCrowdAgent* ag = crowd.getEditableAgent(index);
      ag->corridor.reset(at->polygon, &at->position.x);
      dtVcopy(ag->npos, &at->position.x);
      // With no target and no steering the crowd keeps these as they are (it moves the circle on
      // by its velocity, and is set back next frame).
      dtVcopy(ag->vel, &velocity.x);
      dtVcopy(ag->dvel, &velocity.x);
      dtVcopy(ag->nvel, &velocity.x);
    }
  }
  // Obstacles gone or stopped being moving ones leave the crowd.
  for (Crowd::Obstacle& o : c.obstacles)
    if (!o.seen)
      for (int index : o.circles)
        if (index >= 0) crowd.removeAgent(index);
  std::erase_if(c.obstacles, [](const Crowd::Obstacle& o) { return !o.seen; });
}
