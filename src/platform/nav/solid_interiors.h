#pragma once
// Recast voxelises the surfaces of shapes, not their volumes, so the ground under a building
// shows up as floor with the roof far enough above it. This takes such floors off the walkable
// area again, so no point on the mesh (and no agent) lies inside a building, tank or pillar.

#include <vector>

struct rcCompactHeightfield;
struct NavSolid;

/// Marks as not walkable every span of `field` whose standing point lies inside one of `solids`.
void ClearSolidInteriors(const std::vector<NavSolid>& solids, rcCompactHeightfield& field);
