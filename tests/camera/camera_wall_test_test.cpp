// The rig's wall test: a wall straight behind the pivot, obstacles beside the line of sight at
// each probe point, the farthest one winning, and layers and trigger volumes the test ignores.

#include "camera/camera_wall_test.h"

#include "camera_fixture.h"

namespace {

// Places box colliders around a camera line and checks the z that CameraAllowedZ returns for a
// wanted z. A hit pulls the camera in to the obstacle's distance divided by 1.5, and with no hit
// the wanted z comes back unchanged. Each table row is one such scene, built, measured and removed
// before the next.
struct WallCase {
  const char* name;
  float wantedZ;
  Vector3 wallAt;
  Vector3 wallSize;
  float allowedZ;
};

TEST_F(CameraRigTest, WallTestPullsTheCameraInFrontOfWhatIsBehindOrBeside) {
  // Pivot at the origin looking along +z: the camera line runs along -z.
  const WallCase cases[] = {
      {"nothing near keeps the wanted distance", -6, {50, 0, 50}, {1, 1, 1}, -6},
      {"a wall 3 behind the pivot", -6, {0, 0, -3.5f}, {10, 10, 1}, -2},
      {"a side obstacle at half the reach", -8, {0.9f, 0, -4}, {0.2f, 0.2f, 0.2f}, -4 / 1.5f},
      {"a side obstacle at the full reach", -8, {0, -0.9f, -8}, {0.2f, 0.2f, 0.2f}, -8 / 1.5f},
      {"an obstacle beside the pivot itself", -6, {-0.8f, 0, 0}, {0.2f, 0.2f, 0.2f}, 0},
      {"a side obstacle beyond 1 unit is ignored", -8, {1.3f, 0, -4}, {0.2f, 0.2f, 0.2f}, -8},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCollider* wall = Wall("Wall", c.wallAt, c.wallSize);
    CameraWallProbe probe;
    probe.origin = Vector3(0.0f);
    probe.back = Vec3::back;
    probe.layers = LayerMask::All();
    // A wall centred at -3.5 and 1 deep has its face at -3, giving -3 / 1.5 = -2. The side boxes
    // are 0.2 wide: one at 0.9 starts 0.8 from the line and counts, one at 1.3 starts at 1.2 and
    // does not.
    EXPECT_NEAR(CameraAllowedZ(probe, c.wantedZ), c.allowedZ, 1e-3f);
    // Removed at once, or this wall would still stand in the next case.
    engine.world().DestroyImmediate(wall->gameObject());
  }
}

TEST_F(CameraRigTest, TheFarthestProbePointWithAnObstacleWins) {
  Wall("Near", {0.9f, 0, -2}, {0.2f, 0.2f, 0.2f});  // beside i = 1
  Wall("Far", {0, 0.9f, -6}, {0.2f, 0.2f, 0.2f});   // beside i = 3
  CameraWallProbe probe;
  probe.back = Vec3::back;
  probe.layers = LayerMask::All();
  // With a reach of 8 the probe points lie 2 apart. The box at -6 decides, giving -4; the nearer
  // one would give about -1.33.
  EXPECT_NEAR(CameraAllowedZ(probe, -8), -6 / 1.5f, 1e-3f);
}

TEST_F(CameraRigTest, WallsOutsideTheMaskAreIgnored) {
  BoxCollider* wall = Wall("Wall", {0, 0, -3.5f}, {10, 10, 1});
  wall->gameObject()->SetLayer(5);
  CameraWallProbe probe;
  probe.back = Vec3::back;
  // Every layer except the wall's; the second mask below holds that layer alone and finds the same
  // wall.
  probe.layers = LayerMask{~(1u << 5)};
  EXPECT_FLOAT_EQ(CameraAllowedZ(probe, -6), -6);
  probe.layers = LayerMask{1u << 5};
  EXPECT_NEAR(CameraAllowedZ(probe, -6), -2, 1e-3f);
}

TEST_F(CameraRigTest, TriggerVolumesBehindOrBesideAreNoWalls) {
  const WallCase cases[] = {
      {"a trigger 3 behind the pivot", -6, {0, 0, -3.5f}, {10, 10, 1}, -6},
      {"a trigger beside the line at half the reach", -8, {0.9f, 0, -4}, {0.2f, 0.2f, 0.2f}, -8},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCollider* zone = Wall("Zone", c.wallAt, c.wallSize);
    // The same boxes as solid walls pull the camera in to -2 and about -2.67 in the first wall
    // test.
    zone->SetIsTrigger(true);
    CameraWallProbe probe;
    probe.back = Vec3::back;
    probe.layers = LayerMask::All();
    EXPECT_FLOAT_EQ(CameraAllowedZ(probe, c.wantedZ), c.allowedZ);
    engine.world().DestroyImmediate(zone->gameObject());
  }
}

}  // namespace
