#pragma once
// Triangles the renderer builds on the CPU each frame for effects: particles as quads facing the
// camera (turned by their rotation) or stretched along their velocity, and line renderers as
// ribbons turned to face it along their length. Each vertex names its picture in the sprite
// array (see particle_sprites.h).

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/types.h"

class LineRenderer;
class ParticleSystem;

struct EffectVertex {
  Vector3 position{0.0f};
  Vector2 uv{0.0f};  // 0..1 across the sprite; stretched particles: v from tail (0) to head (1)
  float layer = 0;   // which sprite
  Color color;
};

struct EffectMesh {
  std::vector<EffectVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
  /// Scratch for the drawing order (kept to save allocations).
  std::vector<std::pair<float, std::uint32_t>> order;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

/// The camera, as the effects face it.
struct EffectView {
  Vector3 position{0.0f};
  Vector3 right{1.0f, 0.0f, 0.0f};
  Vector3 up{0.0f, 1.0f, 0.0f};
};

/// Adds one quad per visible live particle, in world space, sized and coloured as the system says
/// for its age. Alpha-blended systems sorted ByDistance come farthest first; particles whose alpha
/// or size is 0 add nothing.
void AppendParticleQuads(const ParticleSystem& system, const EffectView& view, EffectMesh& out);

/// Adds the ribbon of a line (width and colour blended along it, times its material's colour),
/// turned toward `cameraPosition`.
void AppendLineRibbon(const LineRenderer& line, const Vector3& cameraPosition, EffectMesh& out);
