#include "platform/render/effect_geometry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <span>

#include "platform/core/game_object.h"
#include "platform/fx/line_renderer.h"
#include "platform/fx/particle_system.h"
#include "platform/math/conventions.h"
#include "platform/render/particle_sprites.h"

namespace {

// The four corners of a particle's quad, in the order of their uvs (0,0) (0,1) (1,1) (1,0).
struct Corners {
  Vector3 at[4];
};

// Cosine and sine of an angle in degrees to within 2e-4, several times quicker than the library's:
// ample for turning a sprite, and it is done for every particle every frame.
Vector2 QuickCosSin(float degrees) {
  float turns = degrees * (1.0f / 360.0f);
  turns -= std::floor(turns + 0.5f);  // -0.5..0.5 of a turn
  // Folded into -90..90 degrees, where the polynomials hold; the cosine changes sign.
  float sign = 1;
  if (turns > 0.25f) turns = 0.5f - turns, sign = -1;
  else if (turns < -0.25f) turns = -0.5f - turns, sign = -1;
  const float x = turns * (2.0f * Math::PI);
  const float x2 = x * x;
  const float sine = x * (1 - x2 * (1.0f / 6 - x2 * (1.0f / 120 - x2 * (1.0f / 5040))));
  const float cosine = 1 - x2 * (0.5f - x2 * (1.0f / 24 - x2 * (1.0f / 720 - x2 * (1.0f / 40320))));
  return {sign * cosine, sine};
}

// Facing the camera, turned counter-clockwise on screen by `degrees`.
Corners Billboard(const Vector3& centre, float size, float degrees, const EffectView& view) {
  Vector3 right = view.right * (size * 0.5f);
  Vector3 up = view.up * (size * 0.5f);
  if (degrees != 0) {
    const Vector2 turn = QuickCosSin(degrees);
    const float c = turn.x;
    const float s = turn.y;
    const Vector3 turnedRight = right * c + up * s;
    up = up * c - right * s;
    right = turnedRight;
  }
  return {{centre - right - up, centre - right + up, centre + right + up, centre + right - up}};
}

// From the tail behind the particle to its head at the particle, `size` wide, its flat side
// turned toward the camera.
Corners Stretched(const Vector3& head, const Vector3& direction, float length, float size, const EffectView& view) {
  Vector3 side = glm::cross(direction, view.position - head);
  const float sideLength = glm::length(side);
  side = sideLength > 1e-6f ? side * (size * 0.5f / sideLength) : view.right * (size * 0.5f);
  const Vector3 tail = head - direction * length;
  return {{tail - side, head - side, head + side, tail + side}};
}

// Orders the items by their high 32 bits, ties kept in their order: three passes of 11 bits
// each, a few times quicker than a comparison sort for the thousands of particles of a plume.
void SortByHighHalf(std::vector<std::uint64_t>& items, std::vector<std::uint64_t>& scratch) {
  constexpr int kBits = 11;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  scratch.resize(items.size());
  for (int shift = 32; shift < 64; shift += kBits) {
    std::array<std::uint32_t, kBuckets + 1> start{};
    for (std::uint64_t item : items) ++start[((item >> shift) & (kBuckets - 1)) + 1];
    for (std::size_t b = 1; b <= kBuckets; ++b) start[b] += start[b - 1];
    for (std::uint64_t item : items) scratch[start[(item >> shift) & (kBuckets - 1)]++] = item;
    items.swap(scratch);
  }
}

}  // namespace

void AppendParticleQuads(const ParticleSystem& system, const EffectView& view, EffectMesh& out) {
  const std::span<const Particle> particles = system.particles();
  const ParticleRendererModule& look = system.renderer;
  const bool local = system.main.simulationSpace == ParticleSimulationSpace::Local;
  const Matrix4x4& toWorld = system.transform()->localToWorldMatrix();
  const glm::mat3 turnToWorld(toWorld);
  auto worldPosition = [&](const Particle& p) { return local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position; };

  // Back to front within the system, so nearer smoke covers farther smoke.
  const bool sorted = look.blendMode == ParticleBlendMode::Alpha && look.sortMode == ParticleSortMode::ByDistance;
  if (sorted) {
    out.order.resize(particles.size());
    for (std::size_t i = 0; i < particles.size(); ++i) {
      const Vector3 offset = worldPosition(particles[i]) - view.position;
      // A distance's bits grow as it does (it is never negative); inverted, the farthest sorts first.
      const std::uint32_t farFirst = ~std::bit_cast<std::uint32_t>(glm::dot(offset, offset));
      out.order[i] = (std::uint64_t{farFirst} << 32) | i;
    }
    SortByHighHalf(out.order, out.orderScratch);
  }

  const float layer = static_cast<float>(SpriteLayer(look.sprite));
  const bool stretched = look.renderMode == ParticleRenderMode::StretchedBillboard;
  // Room for every particle, written in place and cut to what was drawn: the vertices are filled
  // field by field, never built aside and copied in.
  const std::size_t firstVertex = out.vertices.size();
  const std::size_t firstIndex = out.indices.size();
  out.vertices.resize(firstVertex + 4 * particles.size());
  out.indices.resize(firstIndex + 6 * particles.size());
  EffectVertex* vertex = out.vertices.data() + firstVertex;
  std::uint32_t* index = out.indices.data() + firstIndex;
  for (std::size_t n = 0; n < particles.size(); ++n) {
    const Particle& p = particles[sorted ? static_cast<std::uint32_t>(out.order[n]) : n];
    const float size = system.SizeOf(p);
    const Color color = system.ColorOf(p);
    if (size <= 0 || color.a <= 0) continue;
    const Vector3 centre = worldPosition(p);
    Corners corners;
    const Vector3 velocity = !stretched ? Vector3(0.0f) : local ? turnToWorld * p.velocity : p.velocity;
    const float speed = stretched ? glm::length(velocity) : 0.0f;
    if (speed > 1e-5f) {
      corners = Stretched(centre, velocity / speed, size * look.lengthScale + speed * look.velocityScale, size, view);
    } else {
      corners = Billboard(centre, size, p.rotation, view);
    }
    const auto first = static_cast<std::uint32_t>(vertex - out.vertices.data());
    for (int corner = 0; corner < 4; ++corner) {
      vertex[corner].position = corners.at[corner];
      vertex[corner].uv = {corner >= 2 ? 1.0f : 0.0f, corner == 1 || corner == 2 ? 1.0f : 0.0f};
      vertex[corner].layer = layer;
      vertex[corner].color = color;
    }
    vertex += 4;
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) *index++ = first + i;
  }
  out.vertices.resize(static_cast<std::size_t>(vertex - out.vertices.data()));
  out.indices.resize(static_cast<std::size_t>(index - out.indices.data()));
}

void AppendLineRibbon(const LineRenderer& line, const Vector3& cameraPosition, EffectMesh& out) {
  std::vector<Vector3> points = line.WorldPositions();
  if (points.size() < 2) return;
  if (line.loop) points.push_back(points.front());
  const Color tint = line.material ? line.material->color() : Color::white();

  // Lengths along the line, so width and colour blend by distance rather than by point count.
  std::vector<float> along(points.size(), 0.0f);
  for (std::size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
  const float total = along.back() > 0 ? along.back() : 1.0f;

  const auto first = static_cast<std::uint32_t>(out.vertices.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vector3 before = points[i > 0 ? i - 1 : i];
    const Vector3 after = points[i + 1 < points.size() ? i + 1 : i];
    Vector3 tangent = after - before;
    if (glm::length(tangent) < 1e-6f) tangent = Vector3(1, 0, 0);
    Vector3 side = glm::cross(tangent, cameraPosition - points[i]);
    if (glm::length(side) < 1e-6f) side = glm::cross(tangent, Vector3(0, 1, 0));
    if (glm::length(side) < 1e-6f) side = Vector3(1, 0, 0);
    const float t = along[i] / total;
    side = glm::normalize(side) * (line.WidthAt(t) * 0.5f);
    const Color color = Math::Multiply(line.ColorAt(t), tint);
    out.vertices.push_back({points[i] - side, {t, 0}, kSolidSpriteLayer, color});
    out.vertices.push_back({points[i] + side, {t, 1}, kSolidSpriteLayer, color});
  }
  for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
    const std::uint32_t a = first + 2 * i;
    for (std::uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) out.indices.push_back(a + k);
  }
}
