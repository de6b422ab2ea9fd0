#include "platform/nav/solid_interiors.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "platform/nav/nav_geometry.h"

void ClearSolidInteriors(const std::vector<NavSolid>& solids, rcCompactHeightfield& field) {
  // Where a standing agent's feet are: two voxels over the span's floor. That is above a roof
  // or a ramp's top, but inside a shape whose bottom the floor lies on.
  const float probe = 2 * field.ch;
  auto cellOf = [&](float world, int axis, int count) {
    return std::clamp(static_cast<int>(std::floor((world - field.bmin[axis]) / field.cs)), 0, count - 1);
  };
  for (const NavSolid& solid : solids) {
    // Only the cells under the solid's bounds, and only solids over this tile.
    const float maxX = field.bmin[0] + static_cast<float>(field.width) * field.cs;
    const float maxZ = field.bmin[2] + static_cast<float>(field.height) * field.cs;
    if (solid.boundsMax.x < field.bmin[0] || solid.boundsMin.x > maxX || solid.boundsMax.z < field.bmin[2] ||
        solid.boundsMin.z > maxZ)
      continue;
    const int x0 = cellOf(solid.boundsMin.x, 0, field.width), x1 = cellOf(solid.boundsMax.x, 0, field.width);
    const int z0 = cellOf(solid.boundsMin.z, 2, field.height), z1 = cellOf(solid.boundsMax.z, 2, field.height);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        const rcCompactCell& cell = field.cells[x + z * field.width];
        for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
          if (field.areas[i] == RC_NULL_AREA) continue;
          const Vector3 feet(field.bmin[0] + (static_cast<float>(x) + 0.5f) * field.cs,
                             field.bmin[1] + static_cast<float>(field.spans[i].y) * field.ch + probe,
                             field.bmin[2] + (static_cast<float>(z) + 0.5f) * field.cs);
          if (solid.Contains(feet)) field.areas[i] = RC_NULL_AREA;
        }
      }
    }
  }
}
