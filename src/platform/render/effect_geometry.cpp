#include "platform/render/effect_geometry.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/core/game_object.h"
#include "platform/fx/line_renderer.h"
#include "platform/fx/particle_system.h"
#include "platform/math/conventions.h"
#include "platform/render/particle_sprites.h"

namespace {

void AddQuadIndices(EffectMesh& out, std::uint32_t first) {
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(first + i);
}

// The four corners of a particle's quad, in the order of their uvs (0,0) (0,1) (1,1) (1,0).
struct Corners {
  Vector3 at[4];
};

// Facing the camera, turned counter-clockwise on screen by `degrees`.
Corners Billboard(const Vector3& centre, float size, float degrees, const EffectView& view) {
  Vector3 right = view.right * (size * 0.5f);
  Vector3 up = view.up * (size * 0.5f);
  if (degrees != 0) {
    const float c = std::cos(degrees * Math::Deg2Rad);
    const float s = std::sin(degrees * Math::Deg2Rad);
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
  out.order.clear();
  if (sorted) {
    out.order.reserve(particles.size());
    for (std::size_t i = 0; i < particles.size(); ++i) {
      const Vector3 offset = worldPosition(particles[i]) - view.position;
      out.order.emplace_back(glm::dot(offset, offset), static_cast<std::uint32_t>(i));
    }
    std::sort(out.order.begin(), out.order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  }

  const float layer = static_cast<float>(SpriteLayer(look.sprite));
  const bool stretched = look.renderMode == ParticleRenderMode::StretchedBillboard;
  out.vertices.reserve(out.vertices.size() + 4 * particles.size());
  out.indices.reserve(out.indices.size() + 6 * particles.size());
  for (std::size_t n = 0; n < particles.size(); ++n) {
    const Particle& p = particles[sorted ? out.order[n].second : n];
    const float size = system.SizeOf(p);
    const Color color = system.ColorOf(p);
    if (size <= 0 || color.a <= 0) continue;
    const Vector3 centre = worldPosition(p);
    Corners corners;
    const Vector3 velocity = local ? turnToWorld * p.velocity : p.velocity;
    const float speed = glm::length(velocity);
    if (stretched && speed > 1e-5f) {
      corners = Stretched(centre, velocity / speed, size * look.lengthScale + speed * look.velocityScale, size, view);
    } else {
      corners = Billboard(centre, size, p.rotation, view);
    }
    const auto first = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.push_back({corners.at[0], {0, 0}, layer, color});
    out.vertices.push_back({corners.at[1], {0, 1}, layer, color});
    out.vertices.push_back({corners.at[2], {1, 1}, layer, color});
    out.vertices.push_back({corners.at[3], {1, 0}, layer, color});
    AddQuadIndices(out, first);
  }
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
