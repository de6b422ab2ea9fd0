#pragma once
// How loud a voice is where the listener stands: the one rule the sound device follows.

#include "platform/math/types.h"

namespace AudioMix {

/// What a voice's loudness depends on.
struct VoiceLevel {
  float volume = 1;         // the source's volume, 0..1
  float volumeScale = 1;    // a one-shot's scale
  bool mute = false;
  float listenerVolume = 1;  // AudioListener::volume()
  float spatialBlend = 0;   // 0 plain, 1 positional
  float minDistance = 1;
  float maxDistance = 500;
  float distance = 0;       // from the listener, scene units
};

/// Distance attenuation of a positional sound: 1 within minDistance, then minDistance / d
/// (halving per doubling of distance), no quieter beyond maxDistance.
float Attenuation(float distance, float minDistance, float maxDistance);

/// The gain of a voice (0..1): volume x scale x listener volume x the blend of 1 (plain) and the
/// distance attenuation (positional) by spatialBlend; 0 when muted.
float Gain(const VoiceLevel& level);

}  // namespace AudioMix
