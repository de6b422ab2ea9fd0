#pragma once
// Triangles the renderer builds on the CPU each frame for effects: particles as quads facing the
// camera (turned by their rotation) or stretched along their velocity, and line renderers as
// ribbons turned to face it along their length. Each vertex names its picture in the sprite
// array (see particle_sprites.h).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/types.h"

class LineRenderer;
class ParticleSystem;

struct EffectVertex {
  Vector3 position;
  Vector2 uv;   // 0..1 across the sprite; stretched particles: v from tail (0) to head (1)
  float layer;  // which sprite
  Color color;
};

/// Leaves new elements of a vector as they are when it grows (they are written right after), so
/// making room for ten thousand particles costs no pass over the memory.
template <class T>
struct UnfilledAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnfilledAllocator<U>;
  };
  UnfilledAllocator() = default;
  template <class U>
  UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

struct EffectMesh {
  std::vector<EffectVertex, UnfilledAllocator<EffectVertex>> vertices;
  std::vector<std::uint32_t, UnfilledAllocator<std::uint32_t>> indices;  // triangles
  /// Scratch for the drawing order (kept to save allocations): a sort key in the high half, a
  /// particle's index in the low half.
  std::vector<std::uint64_t> order, orderScratch;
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
