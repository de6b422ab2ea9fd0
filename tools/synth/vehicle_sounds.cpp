// The motorbike: engine, start, tyre skid, crashes and gear changes.

#include <cmath>

#include "platform/math/random.h"
#include "synth/clips.h"
#include "synth/filters.h"
#include "synth/sources.h"

namespace Synth {
namespace {

// Idle firing rate of the twin: 2400 rpm, two power strokes per turn of the cam.
constexpr double kIdleFiring = 40;

// The exhaust note: a harmonic series with the low harmonics lifted by the pipe's resonance.
std::vector<double> ExhaustPartials() {
  std::vector<double> amplitudes = Rolloff(32, 1.1);
  amplitudes[1] *= 1.3;
  amplitudes[2] *= 1.6;
  amplitudes[3] *= 1.2;
  return amplitudes;
}

// A running engine whose firing rate follows `firing`: the exhaust note, a combustion pop of
// noise on every stroke, and a little valve-train rattle.
Signal RunningEngine(double seconds, const Curve& firing, const Curve& gain) {
  Signal engine = Harmonics(seconds, firing, ExhaustPartials(), gain);
  Signal pops = PulsedNoise(seconds, firing, 8, gain);
  Filter(pops, FilterKind::LowPass, Constant(2500), 0.9);
  MixInto(engine, pops, 0, 0.5f);
  Signal rattle = Noise(seconds, gain);
  Filter(rattle, FilterKind::BandPass, Constant(3000), 2);
  MixInto(engine, rattle, 0, 0.05f);
  return engine;
}

// A clunk of metal on metal: a click, a low knock and a short ring.
Signal Clunk(double knockHz, double ringHz) {
  Signal clunk = Burst(0.05, 0.004);
  Filter(clunk, FilterKind::HighPass, Constant(2500), 0.7);
  Shape(clunk, Constant(0.8));
  MixInto(clunk, Sine(0.2, Glide(knockHz * 1.3, knockHz, 0.05), Strike(0.001, 0.035)), 0, 1.0f);
  MixInto(clunk, Sine(0.1, Constant(ringHz), Strike(0.0005, 0.02)), 0, 0.25f);
  return clunk;
}

// Debris after an impact: small clicks thinning out over `seconds`.
Signal Debris(double seconds, int pieces) {
  Signal debris = Silence(seconds);
  for (int i = 0; i < pieces; ++i) {
    const double at = Random::Range(0.08f, static_cast<float>(seconds) * 0.85f);
    Signal piece = Burst(0.03, Random::Range(0.003f, 0.012f));
    Filter(piece, FilterKind::HighPass, Constant(Random::Range(1500.0f, 4000.0f)), 0.9);
    MixInto(debris, piece, at, static_cast<float>(0.35 * std::exp(-at / (seconds * 0.4))));
  }
  return debris;
}

}  // namespace

Signal EngineLoop() {
  // 80 firing cycles exactly, so the note itself repeats seamlessly; the noise is crossfaded.
  constexpr double loop = 2.0;
  Signal engine = RunningEngine(loop + 0.05, Constant(kIdleFiring), Constant(0.6));
  CrossfadeLoop(engine, loop, 0.05);
  Normalize(engine, 0.8f);
  return engine;
}

Signal EngineStart() {
  constexpr double seconds = 2.0;
  // Cranking: the starter motor's whine, pulsing with each compression stroke.
  const Curve crank = [](double t) { return t < 0.8 ? 0.6 + 0.4 * std::sin(kTwoPi * 7 * t) : 0.0; };
  Signal start = Harmonics(0.85, Glide(150, 210, 0.8), Rolloff(8, 1.5), crank);
  Shape(start, Constant(0.35));
  Signal chuffs = PulsedNoise(0.85, Constant(7), 3, crank);
  Filter(chuffs, FilterKind::LowPass, Constant(600), 0.8);
  MixInto(start, chuffs, 0, 0.4f);

  // It catches, revs up, and settles to idle.
  const Curve firing = [](double t) {
    if (t < 0.35) return 18 * std::pow(70.0 / 18.0, t / 0.35);
    if (t < 1.0) return 70 * std::pow(kIdleFiring / 70.0, (t - 0.35) / 0.65);
    return kIdleFiring;
  };
  Signal running = RunningEngine(seconds - 0.7, firing, Note(0.05, 1.0, 0.25));
  MixInto(start, running, 0.7, 0.7f);
  FadeEdges(start, 0.005);
  Normalize(start, 0.85f);
  return start;
}

Signal SkidLoop() {
  constexpr double loop = 1.5;
  // The squeal: 950 Hz with a 6 Hz wobble (9 whole wobbles and 1425 whole cycles per loop).
  const Curve squeal = [](double t) { return 950 + 25 * std::sin(kTwoPi * 6 * t); };
  const Curve grip = [](double t) { return 0.8 + 0.2 * std::sin(kTwoPi * 4 * t); };
  Signal skid = Harmonics(loop + 0.08, squeal, {1.0, 0.35, 0.12}, grip);
  Shape(skid, Constant(0.5));
  // Rubber scrubbing the road: noise around the squeal, and a hiss above.
  Signal scrub = Noise(loop + 0.08, grip);
  Filter(scrub, FilterKind::BandPass, Constant(1400), 3);
  MixInto(skid, scrub, 0, 0.9f);
  Signal hiss = Noise(loop + 0.08, Constant(1));
  Filter(hiss, FilterKind::HighPass, Constant(3000), 0.7);
  MixInto(skid, hiss, 0, 0.08f);
  CrossfadeLoop(skid, loop, 0.08);
  Normalize(skid, 0.8f);
  return skid;
}

Signal Crash1() {
  constexpr double seconds = 1.3;
  // The body hits: a low thump under a burst of noise, then crunching and falling debris.
  Signal crash = Sine(seconds, Glide(90, 38, 0.25), Strike(0.002, 0.12));
  Signal impact = Burst(0.6, 0.08);
  Filter(impact, FilterKind::LowPass, Constant(3500), 0.7);
  MixInto(crash, impact, 0, 0.6f);
  Signal crunch = Noise(seconds, Strike(0.01, 0.25));
  Filter(crunch, FilterKind::BandPass, Constant(800), 1);
  MixInto(crash, crunch, 0, 0.5f);
  MixInto(crash, Debris(seconds, 25), 0);
  FadeEdges(crash, 0.003);
  Normalize(crash, 0.9f);
  return crash;
}

Signal Crash2() {
  constexpr double seconds = 1.6;
  // Heavier, with sheet metal ringing at inharmonic partials.
  Signal crash = Sine(seconds, Glide(70, 32, 0.3), Strike(0.002, 0.18));
  Signal impact = Burst(0.7, 0.1);
  Filter(impact, FilterKind::LowPass, Constant(4500), 0.7);
  MixInto(crash, impact, 0, 0.6f);
  const double metal[] = {420, 1130, 1870, 2630, 3410};
  for (std::size_t k = 0; k < std::size(metal); ++k)
    MixInto(crash, Sine(seconds, Constant(metal[k]), Strike(0.001, 0.35 / (1 + 0.5 * k))), 0, 0.12f);
  MixInto(crash, Debris(seconds, 35), 0.05);
  FadeEdges(crash, 0.003);
  Normalize(crash, 0.9f);
  return crash;
}

Signal GearShift1() {
  Signal shift = Clunk(120, 2200);
  shift.resize(SamplesIn(0.25));
  FadeEdges(shift, 0.002);
  Normalize(shift, 0.8f);
  return shift;
}

Signal GearShift2() {
  // Clutch in, lever through: two clunks close together.
  Signal shift = Clunk(130, 1900);
  MixInto(shift, Clunk(100, 2400), 0.09, 0.8f);
  shift.resize(SamplesIn(0.32));
  FadeEdges(shift, 0.002);
  Normalize(shift, 0.8f);
  return shift;
}

}  // namespace Synth
