#pragma once
// Turning triangle lists into one triangle strip (fewer indices for the same triangles).

#include <span>
#include <vector>

/// One strip holding exactly the triangles of `triangles` (a list of index triples), each with
/// its winding (see mesh.h for how a strip is read). Separate runs are joined by degenerate
/// triangles, which draw nothing.
std::vector<int> MakeTriangleStrip(std::span<const int> triangles);
