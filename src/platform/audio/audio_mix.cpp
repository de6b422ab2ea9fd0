/*
 * Computes voice loudness from plain numbers, without shared state.
 */
#include "platform/audio/audio_mix.h"

#include <algorithm>

namespace AudioMix {

float Attenuation(float distance, float minDistance, float maxDistance) {
  // The small floor keeps the division below from dividing by zero.
  const float nearest = std::max(minDistance, 1e-4f);
  const float farthest = std::max(maxDistance, nearest);
  const float d = std::clamp(distance, nearest, farthest);
  return nearest / d;
}

float Gain(const VoiceLevel& level) {
  if (level.mute) return 0;
  const float blend = std::clamp(level.spatialBlend, 0.0f, 1.0f);
  const float attenuation = Attenuation(level.distance, level.minDistance, level.maxDistance);
  // Volume 0.5, blend 0.5 and attenuation 0.2, other factors 1, give 0.5 x (0.5 + 0.1) = 0.3.
  const float gain = std::clamp(level.volume, 0.0f, 1.0f) * std::max(level.volumeScale, 0.0f) *
                     std::clamp(level.listenerVolume, 0.0f, 1.0f) * ((1 - blend) + blend * attenuation);
  return std::clamp(gain, 0.0f, 1.0f);
}

}  // namespace AudioMix
