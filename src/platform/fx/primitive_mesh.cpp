/*
 * Builds the vertices, normals, texture coordinates and triangles of the built-in shapes in code.
 * Each shape function fills a Builder and ends with Finish, which hands the arrays to a new Mesh.
 * Round shapes are outlines made by Arc or listed by hand and turned by Lathe, with Cap closing
 * the cylinder's ends; the wedge and tabletop go through Face. Triangles are wound so that the
 * cross product of their edges points outward. MakePrimitiveMesh builds afresh on every call,
 * while SharedPrimitiveMesh keeps one mesh per type behind a lock.
 */
#include "platform/fx/primitive_mesh.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <mutex>
#include <vector>

#include "platform/math/conventions.h"

namespace {

// A turned ring has kSegments + 1 = 25 vertices, because its first and last share a position but
// differ in u.
constexpr int kSegments = 24;  // around the y axis
// Capsule gives half of these steps to each end, so the number must stay even to keep the full
// count.
constexpr int kRings = 16;     // pole to pole on a sphere

// Collects one mesh. The three vertex arrays grow together in Add, so an index means the same
// vertex in all of them.
struct Builder {
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<int> triangles;

  int Add(const Vector3& position, const Vector3& normal, const Vector2& texture) {
    vertices.push_back(position);
    normals.push_back(normal);
    uv.push_back(texture);
    // The new vertex's index, which callers offset to name its neighbours in triangles.
    return static_cast<int>(vertices.size()) - 1;
  }
  void Triangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }

  // Moves the arrays out, so a Builder is good for one Finish.
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

// A point of a shape's outline in the (radius, y) half plane, with its outward normal there.
struct ProfilePoint {
  float radius;
  float y;
  Vector2 normal;  // (outward, up)
};

// Turns an outline, listed from top to bottom, about the y axis. The seam is doubled so the
// texture wraps once; faces at the poles (radius 0) are left out.
void Lathe(Builder& b, const std::vector<ProfilePoint>& profile) {
  // Indices are counted from here, so the turned surface can be added to a builder that already
  // holds vertices.
  const int first = static_cast<int>(b.vertices.size());
  // The outline needs at least two points: v divides by rings - 1, which is 0 for a single one.
  const int rings = static_cast<int>(profile.size());
  for (int i = 0; i < rings; ++i) {
    const ProfilePoint& p = profile[static_cast<std::size_t>(i)];
    for (int j = 0; j <= kSegments; ++j) {
      // Angle 0 lies on +z and grows toward +x: j = 6 of 24 is a quarter turn, so s = 1, c = 0 and
      // u = 0.25.
      const float angle = 2 * Math::PI * static_cast<float>(j) / kSegments;
      const float s = std::sin(angle), c = std::cos(angle);
      b.Add({p.radius * s, p.y, p.radius * c}, Math::Normalized({p.normal.x * s, p.normal.y, p.normal.x * c}),
            {static_cast<float>(j) / kSegments, 1 - static_cast<float>(i) / static_cast<float>(rings - 1)});
    }
  }
  // Rows lie one after another, so adding the stride to an index gives the vertex straight below
  // it in the outline.
  const int stride = kSegments + 1;
  for (int i = 0; i + 1 < rings; ++i)
    for (int j = 0; j < kSegments; ++j) {
      const int a = first + i * stride + j, below = a + stride;
      // Each cell is two triangles, one with its edge on the upper row and one on the lower. At a
      // pole that edge has no length, so its triangle is skipped. The sphere thus gets 14 full
      // rows of 48 triangles and two pole rows of 24, 720 in all. Comparing with > 0 also drops a
      // pole whose sine rounds to just below zero.
      if (profile[static_cast<std::size_t>(i)].radius > 0) b.Triangle(a, below, a + 1);
      if (profile[static_cast<std::size_t>(i) + 1].radius > 0) b.Triangle(a + 1, below, below + 1);
    }
}

// Half a circle of `radius` about height `centerY`, from polar angle `from` to `to` (0 = top).
void Arc(std::vector<ProfilePoint>& profile, float radius, float centerY, float from, float to, int steps) {
  for (int k = 0; k <= steps; ++k) {
    // With 16 steps from 0 to pi, k = 4 gives pi / 4: for radius 0.5 about height 0 the point is
    // about (0.354, 0.354). Both ends are included, so steps + 1 points are added.
    const float theta = from + (to - from) * static_cast<float>(k) / static_cast<float>(steps);
    const float s = std::sin(theta), c = std::cos(theta);
    // (s, c) is already of length 1 and points away from the arc's centre, so it serves as the
    // normal.
    profile.push_back({radius * s, centerY + radius * c, {s, c}});
  }
}

// A flat round cap at height y facing up (+1) or down (-1).
void Cap(Builder& b, float radius, float y, float facing) {
  // The cap has its own centre and rim vertices instead of sharing the side's, because its normals
  // point along y and the edge must shade as a sharp one.
  const int center = b.Add({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
  const int ring = static_cast<int>(b.vertices.size());
  for (int j = 0; j <= kSegments; ++j) {
    const float angle = 2 * Math::PI * static_cast<float>(j) / kSegments;
    const float s = std::sin(angle), c = std::cos(angle);
    b.Add({radius * s, y, radius * c}, {0, facing, 0}, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
  }
  for (int j = 0; j < kSegments; ++j) {
    // Going round by increasing angle is the outward order seen from above, so the bottom cap
    // swaps its last two corners to face down.
    if (facing > 0) b.Triangle(center, ring + j, ring + j + 1);
    else b.Triangle(center, ring + j + 1, ring + j);
  }
}

std::shared_ptr<Mesh> Sphere() {
  Builder b;
  std::vector<ProfilePoint> profile;
  // 17 outline points from the top pole to the bottom one, giving 17 * 25 = 425 vertices.
  Arc(profile, 0.5f, 0, 0, Math::PI, kRings);
  Lathe(b, profile);
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Capsule() {
  Builder b;
  std::vector<ProfilePoint> profile;
  // The upper half circle ends at y = 0.5 and the lower one starts at y = -0.5, both at radius
  // 0.5. Lathe joins those two rows like any others, and that band is the straight side. Texture v
  // follows the row number, not the height, so the band gets just 1/17 of it.
  Arc(profile, 0.5f, 0.5f, 0, Math::PI / 2, kRings / 2);
  Arc(profile, 0.5f, -0.5f, Math::PI / 2, Math::PI, kRings / 2);
  Lathe(b, profile);
  return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Cylinder() {
  Builder b;
  // Two rows with level normals make the side; the caps below close it at y = 1 and y = -1.
  Lathe(b, {{0.5f, 1, {1, 0}}, {0.5f, -1, {1, 0}}});
  Cap(b, 0.5f, 1, 1);
  Cap(b, 0.5f, -1, -1);
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Cube() {
  Builder b;
  // Each face: its normal n, and across it u and v with cross(u, v) = n.
  const std::array<Vector3, 6> faces = {Vec3::right, Vec3::left, Vec3::up, Vec3::down, Vec3::forward, Vec3::back};
  for (const Vector3& n : faces) {
    // v must not be parallel to n, or the cross product below would be zero; the top and bottom
    // faces therefore take forward in place of up.
    const Vector3 v = std::abs(n.y) > 0.5f ? Vec3::forward : Vec3::up;
    const Vector3 u = glm::cross(v, n);
    const Vector3 center = n * 0.5f;
    // Four new vertices per face, 24 in all, so that each face keeps its flat normal. For the
    // right face u is -z and v is +y, which puts the first corner at (0.5, -0.5, 0.5).
    const int first = b.Add(center - (u + v) * 0.5f, n, {0, 0});
    b.Add(center + (u - v) * 0.5f, n, {1, 0});
    b.Add(center + (u + v) * 0.5f, n, {1, 1});
    b.Add(center + (v - u) * 0.5f, n, {0, 1});
    b.Triangle(first, first + 1, first + 2);
    b.Triangle(first, first + 2, first + 3);
  }
  return b.Finish("Cube");
}

std::shared_ptr<Mesh> Plane() {
  Builder b;
  // 10 cells a side need 11 x 11 = 121 vertices, one unit apart from -5 to 5.
  constexpr int cells = 10;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i)
      b.Add({static_cast<float>(i) - 5, 0, static_cast<float>(j) - 5}, Vec3::up,
            {static_cast<float>(i) / cells, static_cast<float>(j) / cells});
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // Rows of 11 vertices run along x: cell i = 3, j = 2 has a = 25, across = 26 and ahead = 36.
      const int a = j * (cells + 1) + i, across = a + 1, ahead = a + cells + 1;
      b.Triangle(a, ahead, across);
      b.Triangle(across, ahead, ahead + 1);
    }
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> Quad() {
  Builder b;
  b.Add({-0.5f, -0.5f, 0}, Vec3::back, {0, 0});
  b.Add({0.5f, -0.5f, 0}, Vec3::back, {1, 0});
  b.Add({0.5f, 0.5f, 0}, Vec3::back, {1, 1});
  b.Add({-0.5f, 0.5f, 0}, Vec3::back, {0, 1});
  // The corners were added counterclockwise in x and y, so they are taken in reverse to make the
  // face point along -z.
  b.Triangle(0, 2, 1);
  b.Triangle(0, 3, 2);
  return b.Finish("Quad");
}

// A flat face through `corners` (three or four, wound so their cross product points out).
void Face(Builder& b, std::initializer_list<Vector3> corners, std::initializer_list<Vector2> uv) {
  const Vector3* p = corners.begin();
  // The first three corners set the normal for the whole face, so they must not lie on one line,
  // and a fourth must lie in their plane. `uv` needs an entry for every corner.
  const Vector3 normal = Math::Normalized(glm::cross(p[1] - p[0], p[2] - p[0]));
  const int first = static_cast<int>(b.vertices.size());
  const Vector2* t = uv.begin();
  for (std::size_t i = 0; i < corners.size(); ++i) b.Add(p[i], normal, t[i]);
  // A fan from the first corner: four corners give (0, 1, 2) and (0, 2, 3), which holds for convex
  // faces.
  for (int i = 2; i < static_cast<int>(corners.size()); ++i) b.Triangle(first, first + i - 1, first + i);
}

std::shared_ptr<Mesh> Wedge() {
  Builder b;
  const Vector3 lowLeft{-0.5f, -0.5f, -0.5f}, lowRight{0.5f, -0.5f, -0.5f};
  const Vector3 backLeft{-0.5f, -0.5f, 0.5f}, backRight{0.5f, -0.5f, 0.5f};
  const Vector3 topLeft{-0.5f, 0.5f, 0.5f}, topRight{0.5f, 0.5f, 0.5f};
  // The slope; its normal comes out as (0, 0.707, -0.707), up and toward -z.
  Face(b, {lowLeft, topLeft, topRight, lowRight}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  Face(b, {lowLeft, lowRight, backRight, backLeft}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  Face(b, {backLeft, backRight, topRight, topLeft}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  Face(b, {lowRight, topRight, backRight}, {{0, 0}, {1, 1}, {1, 0}});
  Face(b, {lowLeft, backLeft, topLeft}, {{0, 0}, {1, 0}, {1, 1}});
  return b.Finish("Wedge");
}

// A jump for wheels: a slope up over the -z quarter, a flat top over the middle half, a slope
// down over the +z quarter.
std::shared_ptr<Mesh> Tabletop() {
  Builder b;
  const Vector3 lowLeft{-0.5f, -0.5f, -0.5f}, lowRight{0.5f, -0.5f, -0.5f};
  const Vector3 backLeft{-0.5f, -0.5f, 0.5f}, backRight{0.5f, -0.5f, 0.5f};
  // The slopes rise 1 over a run of 0.25, so they are steep at unit scale.
  const Vector3 topFrontLeft{-0.5f, 0.5f, -0.25f}, topFrontRight{0.5f, 0.5f, -0.25f};
  const Vector3 topBackLeft{-0.5f, 0.5f, 0.25f}, topBackRight{0.5f, 0.5f, 0.25f};
  Face(b, {lowLeft, topFrontLeft, topFrontRight, lowRight}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  Face(b, {topFrontLeft, topBackLeft, topBackRight, topFrontRight}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  Face(b, {topBackLeft, backLeft, backRight, topBackRight}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  Face(b, {lowLeft, lowRight, backRight, backLeft}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // The sides, textured by depth and height.
  Face(b, {lowRight, topFrontRight, topBackRight, backRight}, {{0, 0}, {0.25f, 1}, {0.75f, 1}, {1, 0}});
  // On both sides u is z + 0.5, so the top corners at z = -0.25 and 0.25 get 0.25 and 0.75.
  Face(b, {lowLeft, backLeft, topBackLeft, topFrontLeft}, {{0, 0}, {1, 0}, {0.75f, 1}, {0.25f, 1}});
  return b.Finish("Tabletop");
}

}  // namespace

std::shared_ptr<Mesh> MakePrimitiveMesh(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::None: return nullptr;
    case PrimitiveType::Sphere: return Sphere();
    case PrimitiveType::Capsule: return Capsule();
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Cube: return Cube();
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Quad: return Quad();
    case PrimitiveType::Wedge: return Wedge();
    case PrimitiveType::Tabletop: return Tabletop();
  }
  // Reached only by a value that is none of the enumerators.
  return nullptr;
}

std::shared_ptr<Mesh> SharedPrimitiveMesh(PrimitiveType type) {
  // Scenes may be built on the loading thread.
  static std::mutex mutex;
  // Indexed by the enum's value, so Tabletop must stay the last enumerator or this size must
  // follow the new one. The array keeps its meshes alive until the program ends.
  static std::array<std::shared_ptr<Mesh>, static_cast<std::size_t>(PrimitiveType::Tabletop) + 1> shared;
  // Held while the mesh is built too, so two threads asking for the same shape at once get the
  // same mesh.
  std::lock_guard lock(mutex);
  auto& mesh = shared[static_cast<std::size_t>(type)];
  // None leaves its slot empty, and the null pointer there is what the caller gets.
  if (!mesh && type != PrimitiveType::None) mesh = MakePrimitiveMesh(type);
  return mesh;
}
