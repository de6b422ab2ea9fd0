// The robot: transforming, walking and flying.

#include <cmath>

#include "platform/math/random.h"
#include "synth/clips.h"
#include "synth/filters.h"
#include "synth/sources.h"

namespace Synth {
namespace {

// A heavy metal foot landing: a low thud, a scuff and a short clank.
Signal Step(double pitch) {
  Signal step = Sine(0.3, Glide(110 * pitch, 70 * pitch, 0.05), Strike(0.002, 0.05));
  Signal scuff = Burst(0.15, 0.03);
  Filter(scuff, FilterKind::LowPass, Constant(900), 0.7);
  MixInto(step, scuff, 0, 0.5f);
  for (double partial : {640.0, 1510.0, 2380.0})
    MixInto(step, Sine(0.15, Constant(partial * pitch), Strike(0.001, 0.04)), 0, 0.12f);
  return step;
}

// One beat of a wing: a whoosh of air through the down stroke, and the push at its end.
Signal WingBeat() {
  constexpr double stroke = 0.35;
  const Curve swell = [](double t) {
    if (t >= stroke) return 0.0;
    const double s = std::sin(kPi * t / stroke);
    return s * s;
  };
  Signal beat = Noise(stroke, swell);
  Filter(beat, FilterKind::BandPass, Glide(700, 300, stroke), 1.2);
  MixInto(beat, Sine(0.2, Glide(90, 60, 0.1), Strike(0.01, 0.06)), stroke * 0.7, 0.25f);
  return beat;
}

}  // namespace

Signal Transformation() {
  constexpr double seconds = 1.8;
  // Two servos wind up a fifth apart while a ratchet clicks the parts into place...
  const Curve run = Note(0.05, 1.1, 0.3);
  Signal change = Harmonics(seconds, Glide(260, 820, 1.2), Rolloff(10, 1.2), run);
  Shape(change, Constant(0.35));
  MixInto(change, Harmonics(seconds, Glide(390, 1230, 1.2), Rolloff(6, 1.4), run), 0, 0.15f);
  for (double at = 0.03; at < 1.3; at += 1.0 / 16) {
    Signal click = Burst(0.02, 0.003);
    Filter(click, FilterKind::HighPass, Constant(3000), 0.8);
    MixInto(change, click, at, 0.35f);
  }
  // ...and the new form locks with a clunk and a ring.
  MixInto(change, Sine(0.4, Glide(150, 110, 0.03), Strike(0.001, 0.08)), 1.35, 1.0f);
  Signal lock = Burst(0.2, 0.02);
  Filter(lock, FilterKind::LowPass, Constant(3000), 0.7);
  MixInto(change, lock, 1.35, 0.5f);
  MixInto(change, Sine(0.45, Constant(1500), Strike(0.001, 0.2)), 1.35, 0.2f);
  change.resize(SamplesIn(seconds));
  FadeEdges(change, 0.004);
  Normalize(change, 0.85f);
  return change;
}

Signal FootstepsWalk() {
  // Two steps a second; what rings past the end of the loop comes round at its start.
  constexpr double loop = 1.0;
  Signal walk = Silence(loop);
  MixInto(walk, Step(1.0), 0.02);
  MixInto(walk, Step(Random::Range(0.9f, 0.95f)), 0.52, 0.9f);
  FoldLoop(walk, loop);
  Normalize(walk, 0.7f);
  return walk;
}

Signal FootstepsFly() {
  constexpr double loop = 1.0;
  Signal fly = Silence(loop);
  MixInto(fly, WingBeat(), 0.0);
  MixInto(fly, WingBeat(), 0.5, 0.9f);
  FoldLoop(fly, loop);
  Normalize(fly, 0.7f);
  return fly;
}

}  // namespace Synth
