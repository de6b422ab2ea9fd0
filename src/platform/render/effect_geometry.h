#pragma once
// Triangles the renderer builds on the CPU each frame for effects: particles as quads turned to
// face the camera, and line renderers as ribbons turned to face it along their length.

#include <cstdint>
#include <vector>

#include "platform/math/types.h"

class LineRenderer;
class ParticleSystem;

struct EffectVertex {
  Vector3 position{0.0f};
  Vector2 uv{0.0f};  // particles: 0..1 across the quad (the shader rounds it off)
  Color color;
};

struct EffectMesh {
  std::vector<EffectVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

/// Adds one quad per live particle, `startSize` across, in world space; a particle fades out
/// over the last quarter of its life.
void AppendParticleQuads(const ParticleSystem& system, const Vector3& cameraRight, const Vector3& cameraUp,
                         EffectMesh& out);

/// Adds the ribbon of a line (width and colour blended along it, times its material's colour),
/// turned toward `cameraPosition`.
void AppendLineRibbon(const LineRenderer& line, const Vector3& cameraPosition, EffectMesh& out);
