#pragma once
// The sun's shadow: a depth picture of the shadow casters seen along the sun's direction, over a
// square box that follows the camera (`distance` units of the view ahead of it are covered).

#include <cstdint>

#include "platform/math/types.h"

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// Makes the depth texture `size` pixels square, its lookups blended over neighbouring texels
  /// when `smoothEdges`; false when the driver refuses it.
  bool Create(int size, bool smoothEdges);

  /// Places the box for a camera at `viewPosition` looking along `viewForward`, lit along
  /// `sunDirection`, and returns the light's view-projection (for drawing the casters).
  Matrix4x4 Fit(const Vector3& viewPosition, const Vector3& viewForward, const Vector3& sunDirection, float distance);
  /// World space to shadow-map coordinates (x, y, depth all 0..1), for the surface shader.
  Matrix4x4 lookupMatrix() const;

  /// Binds the map for drawing casters, cleared.
  void BeginCasters() const;
  /// Binds the depth texture to a texture unit for the surface shader.
  void BindForLookup(int unit) const;

 private:
  std::uint32_t framebuffer_ = 0;
  std::uint32_t depth_ = 0;
  int size_ = 0;
  Matrix4x4 viewProjection_{1.0f};
};
