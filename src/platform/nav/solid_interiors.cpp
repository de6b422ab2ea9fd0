#include "platform/nav/solid_interiors.h"

#include <Recast.h>

#include "platform/nav/nav_geometry.h"

void ClearSolidInteriors(const std::vector<NavSolid>& solids, rcCompactHeightfield& field) {
  // Only the solids over this tile.
  const float maxX = field.bmin[0] + static_cast<float>(field.width) * field.cs;
  const float maxZ = field.bmin[2] + static_cast<float>(field.height) * field.cs;
  std::vector<const NavSolid*> here;
  for (const NavSolid& s : solids)
    if (s.boundsMax.x >= field.bmin[0] && s.boundsMin.x <= maxX && s.boundsMax.z >= field.bmin[2] && s.boundsMin.z <= maxZ)
      here.push_back(&s);
  if (here.empty()) return;

  // Where a standing agent's feet are: two voxels over the span's floor. That is above a roof
  // or a ramp's top, but inside a shape whose bottom the floor lies on.
  const float probe = 2 * field.ch;
  for (int z = 0; z < field.height; ++z) {
    for (int x = 0; x < field.width; ++x) {
      const rcCompactCell& cell = field.cells[x + z * field.width];
      for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
        if (field.areas[i] == RC_NULL_AREA) continue;
        const Vector3 feet(field.bmin[0] + (static_cast<float>(x) + 0.5f) * field.cs,
                           field.bmin[1] + static_cast<float>(field.spans[i].y) * field.ch + probe,
                           field.bmin[2] + (static_cast<float>(z) + 0.5f) * field.cs);
        for (const NavSolid* s : here) {
          if (s->Contains(feet)) {
            field.areas[i] = RC_NULL_AREA;
            break;
          }
        }
      }
    }
  }
}
