#include "camera/camera_wall_test.h"

#include <cmath>

#include "platform/physics/physics.h"

namespace {
// Keeps the camera at two thirds of the free distance, clear of the wall's surface.
constexpr float kFreeDistanceDivisor = 1.5f;
constexpr float kSideReach = 1.0f;
constexpr int kProbePoints = 5;
}  // namespace

float CameraAllowedZ(const CameraWallProbe& probe, float wantedZ) {
  float allowed = wantedZ;
  const float reach = std::fabs(wantedZ);

  // A wall straight behind the pivot decides alone.
  RaycastHit hit;
  if (Physics::Raycast(probe.origin, probe.back, hit, reach, probe.layers)) {
    return -glm::length(hit.point - probe.origin) / kFreeDistanceDivisor;
  }

  // Otherwise probe beside the line of sight in quarter steps; the farthest obstacle wins.
  const Vector3 sides[] = {probe.right, -probe.right, probe.up, -probe.up};
  for (int i = 0; i < kProbePoints; ++i) {
    const Vector3 point = probe.origin + probe.back * (static_cast<float>(i) * reach * 0.25f);
    for (const Vector3& side : sides) {
      if (Physics::Raycast(point, side, kSideReach, probe.layers))
        allowed = -glm::length(point - probe.origin) / kFreeDistanceDivisor;
    }
  }
  return allowed;
}
