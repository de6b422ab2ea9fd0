// How loud a voice is where the listener stands.

#include <gtest/gtest.h>

#include "platform/audio/audio_mix.h"

namespace {

// A voice's settings and the gain they should give; settings left out of a case keep the defaults
// of VoiceLevel.
struct GainCase {
  const char* what;
  AudioMix::VoiceLevel level;
  float gain;
};

TEST(AudioMix, GainFollowsVolumeDistanceAndBlend) {
  // Positional gain is minDistance over distance: 5/10 gives 0.5, and 400 is held at maxDistance
  // 20, so 5/20 gives 0.25. The blend weighs plain against positional, 0.5 * 1 + 0.5 * 0.5 = 0.75.
  // In the last case the listener volume clamps to 0, which silences the voice.
  const GainCase cases[] = {
      {"plain sound ignores distance", {.spatialBlend = 0, .distance = 100}, 1.0f},
      {"positional inside min distance", {.spatialBlend = 1, .minDistance = 5, .distance = 3}, 1.0f},
      {"positional halves per doubling", {.spatialBlend = 1, .minDistance = 5, .distance = 10}, 0.5f},
      {"no quieter beyond max distance",
       {.spatialBlend = 1, .minDistance = 5, .maxDistance = 20, .distance = 400},
       0.25f},
      {"half blend mixes plain and positional", {.spatialBlend = 0.5f, .minDistance = 5, .distance = 10}, 0.75f},
      {"volume, scale and listener multiply",
       {.volume = 0.5f, .volumeScale = 0.5f, .listenerVolume = 0.5f},
       0.125f},
      {"mute silences", {.mute = true}, 0.0f},
      {"out-of-range settings are clamped", {.volume = 3, .listenerVolume = -1}, 0.0f},
  };
  for (const GainCase& c : cases) EXPECT_NEAR(AudioMix::Gain(c.level), c.gain, 1e-5) << c.what;
}

TEST(AudioMix, AttenuationNeverRisesWithDistance) {
  float previous = 2;
  // The range goes well past the maximum distance of 300, where the level stays flat, so equal
  // neighbours are allowed.
  for (float d = 0; d < 600; d += 7.5f) {
    const float a = AudioMix::Attenuation(d, 2, 300);
    EXPECT_LE(a, previous) << "at " << d;
    EXPECT_GT(a, 0);
    previous = a;
  }
}

}  // namespace
