/*
 * Reduces the enabled lights to what one frame can use. Directional lights compete for the single
 * sun by brightness, while spot lights, point lights and lit particle flashes become candidates
 * ranked by how near their reach comes to the camera. Only the front of that ranking is kept, so a
 * distant light may drop out as the view moves.
 */
#include "platform/render/scene_lights.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/enabled_list.h"
#include "platform/fx/light.h"
#include "platform/fx/particle_system.h"
#include "platform/math/conventions.h"

namespace {

Vector3 Radiance(const Light& light) {
  return Vector3(light.color.r, light.color.g, light.color.b) * std::max(light.intensity, 0.0f);
}

// Weighs the channels as the eye does (Rec. 709), so pure green at intensity 1 (0.7152) outranks
// pure red at 3 (0.6378).
float Brightness(const Vector3& rgb) { return 0.2126f * rgb.r + 0.7152f * rgb.g + 0.0722f * rgb.b; }

}  // namespace

SceneLights GatherLights(const Vector3& viewPosition, const Color& skyColor) {
  SceneLights lights;
  lights.ambient = Vector3(0.22f) + 0.18f * Vector3(skyColor.r, skyColor.g, skyColor.b);

  struct Candidate {
    LocalLight light;
    float gap;  // how far the camera is outside the light's reach (negative inside)
  };
  std::vector<Candidate> candidates;
  // Starting below zero lets even a black directional light become the sun; on a tie the first one
  // found stays.
  float sunBrightness = -1;
  for (const Light* light : EnabledList<Light>::All()) {
    if (!light->isActiveAndEnabled()) continue;
    const Vector3 radiance = Radiance(*light);
    const Transform& t = *light->transform();
    if (light->type == LightType::Directional) {
      if (Brightness(radiance) > sunBrightness) {
        sunBrightness = Brightness(radiance);
        lights.sun = SunLight{Math::Normalized(t.forward()), radiance};
      }
      continue;
    }
    if (light->range <= 0 || Brightness(radiance) <= 0) continue;
    LocalLight local;
    local.spot = light->type == LightType::Spot;
    local.position = t.position();
    local.direction = Math::Normalized(t.forward());
    local.color = radiance;
    local.range = light->range;
    // spotAngle is the full cone, hence the half: 60 degrees gives cos 30, about 0.866.
    local.cosHalfAngle = std::cos(Math::Clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f * Math::Deg2Rad);
    candidates.push_back({local, glm::length(local.position - viewPosition) - local.range});
  }
  // Flashes of particle systems: point lights for the moment they are lit.
  for (const ParticleSystem* system : EnabledList<ParticleSystem>::All()) {
    const float intensity = system->flashIntensity();
    if (intensity <= 0 || system->flash.range <= 0 || !system->isActiveAndEnabled()) continue;
    const Color& c = system->flash.color;
    LocalLight local;
    local.position = system->transform()->position();
    local.color = Vector3(c.r, c.g, c.b) * intensity;
    local.range = system->flash.range;
    if (Brightness(local.color) <= 0) continue;
    candidates.push_back({local, glm::length(local.position - viewPosition) - local.range});
  }
  // Ranks by gap, not plain distance: a light 12 away with range 10 (gap 2) comes before one 5
  // away with range 2 (gap 3).
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.gap < b.gap; });
  for (std::size_t i = 0; i < candidates.size() && i < kMaxLocalLights; ++i) lights.local.push_back(candidates[i].light);
  return lights;
}
