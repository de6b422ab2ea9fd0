#include "platform/render/effect_geometry.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/fx/line_renderer.h"
#include "platform/fx/particle_system.h"
#include "platform/math/conventions.h"

namespace {

void AddQuadIndices(EffectMesh& out, std::uint32_t first) {
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(first + i);
}

}  // namespace

void AppendParticleQuads(const ParticleSystem& system, const Vector3& cameraRight, const Vector3& cameraUp,
                         EffectMesh& out) {
  const bool local = system.main.simulationSpace == ParticleSimulationSpace::Local;
  const Matrix4x4& toWorld = system.transform()->localToWorldMatrix();
  for (const Particle& p : system.particles()) {
    const Vector3 centre = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
    const Vector3 right = cameraRight * (p.size * 0.5f);
    const Vector3 up = cameraUp * (p.size * 0.5f);
    Color color = p.color;
    if (p.startLifetime > 0) color.a *= std::clamp(4.0f * p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
    const auto first = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.push_back({centre - right - up, {0, 0}, color});
    out.vertices.push_back({centre - right + up, {0, 1}, color});
    out.vertices.push_back({centre + right + up, {1, 1}, color});
    out.vertices.push_back({centre + right - up, {1, 0}, color});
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
    out.vertices.push_back({points[i] - side, {t, 0}, color});
    out.vertices.push_back({points[i] + side, {t, 1}, color});
  }
  for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
    const std::uint32_t a = first + 2 * i;
    for (std::uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) out.indices.push_back(a + k);
  }
}
