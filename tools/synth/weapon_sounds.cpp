// Guns and explosions.

#include <cmath>

#include "platform/math/random.h"
#include "synth/clips.h"
#include "synth/filters.h"
#include "synth/sources.h"

namespace Synth {

Signal GunFire() {
  constexpr double seconds = 0.45;
  // The crack: full-band noise that is gone within a few milliseconds.
  Signal shot = Burst(seconds, 0.012);
  // The muzzle blast: noise that darkens as it dies, over a low thump.
  Signal blast = Noise(seconds, Strike(0.001, 0.06));
  Filter(blast, FilterKind::LowPass, Glide(6000, 800, 0.1), 0.8);
  MixInto(shot, blast, 0, 0.7f);
  MixInto(shot, Sine(seconds, Glide(180, 70, 0.08), Strike(0.0005, 0.04)), 0, 0.4f);
  // What the surroundings give back.
  Signal tail = Noise(seconds, Strike(0.02, 0.15));
  Filter(tail, FilterKind::LowPass, Constant(1200), 0.7);
  MixInto(shot, tail, 0, 0.12f);
  FadeEdges(shot, 0.001);
  Normalize(shot, 0.9f);
  return shot;
}

Signal Blast() {
  constexpr double seconds = 2.4;
  Signal blast = Burst(seconds, 0.03);
  // The fireball's roar closes down from a bright burst to a low rumble.
  Signal roar = Noise(seconds, Strike(0.01, 0.55));
  Filter(roar, FilterKind::LowPass, Glide(5000, 250, 1.2), 0.8);
  MixInto(blast, roar, 0, 1.2f);
  MixInto(blast, Sine(seconds, Glide(60, 28, 0.8), Strike(0.005, 0.35)), 0, 1.1f);
  // Burning debris crackles.
  for (int i = 0; i < 60; ++i) {
    const double at = Random::Range(0.05f, 1.5f);
    Signal pop = Burst(0.02, Random::Range(0.002f, 0.006f));
    Filter(pop, FilterKind::HighPass, Constant(2000), 0.8);
    MixInto(blast, pop, at, static_cast<float>(0.3 * std::exp(-at / 0.8)));
  }
  FadeEdges(blast, 0.003);
  Normalize(blast, 0.9f);
  return blast;
}

}  // namespace Synth
