#pragma once
// The lights a frame is lit with: one sun (the brightest enabled directional light), up to
// kMaxLocalLights spot and point lights (those whose reach comes nearest the camera; the flashes
// of particle systems count among them while lit), and an ambient term so that faces turned from
// every light are dim rather than black.

#include <optional>
#include <vector>

#include "platform/math/types.h"

inline constexpr int kMaxLocalLights = 8;

struct SunLight {
  Vector3 direction{0.0f, -1.0f, 0.0f};  // where the light travels (the light's forward), unit
  Vector3 color{1.0f};                   // colour x intensity
};

struct LocalLight {
  bool spot = false;
  Vector3 position{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};  // spot: the cone's axis, unit
  Vector3 color{1.0f};                  // colour x intensity
  float range = 10;
  float cosHalfAngle = 0;  // spot: the cone's edge
};

struct SceneLights {
  std::optional<SunLight> sun;
  std::vector<LocalLight> local;  // at most kMaxLocalLights
  Vector3 ambient{0.3f};
};

/// The enabled lights as this frame uses them, seen from `viewPosition`; the ambient is tinted
/// by the sky colour.
SceneLights GatherLights(const Vector3& viewPosition, const Color& skyColor);
