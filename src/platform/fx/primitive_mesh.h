#pragma once
// The built-in shapes, sized as level designers expect: a unit cube, a sphere of diameter 1,
// a capsule and a cylinder 2 tall and 1 across (along y), a 10 x 10 plane facing up (+y) and a
// unit quad facing back (-z, toward a camera looking along +z), a unit wedge whose slope rises
// from the bottom of its -z end to the top of its +z end (a ramp), and a unit tabletop (a jump
// that can be ridden both ways: up over the -z quarter, flat over the middle half, down over the
// +z quarter). All centred on the origin, with outward normals and texture coordinates.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/fx/mesh.h"

enum class PrimitiveType { None, Sphere, Capsule, Cylinder, Cube, Plane, Quad, Wedge, Tabletop };

/// A new mesh of the shape, the caller's to change (nullptr for None).
std::shared_ptr<Mesh> MakePrimitiveMesh(PrimitiveType type);
/// The one shared mesh of the shape (what MeshFilter's "primitive" setting uses; nullptr for
/// None); do not change it.
std::shared_ptr<Mesh> SharedPrimitiveMesh(PrimitiveType type);
