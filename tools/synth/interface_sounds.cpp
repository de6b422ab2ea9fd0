// Targeting and timer sounds of the heads-up display, and the tap every menu button answers with.

#include "synth/clips.h"
#include "synth/filters.h"
#include "synth/sources.h"

namespace Synth {
namespace {

// A clean electronic beep with a touch of third harmonic.
Signal Beep(double hz, double seconds) { return Harmonics(seconds + 0.03, Constant(hz), {1.0, 0.0, 0.15}, Note(0.004, seconds, 0.02)); }

// A struck bell-like tone.
Signal Chime(double hz) { return Harmonics(0.5, Constant(hz), {1.0, 0.3, 0.1}, Strike(0.003, 0.15)); }

}  // namespace

Signal TargetLocked() {
  Signal locked = Silence(0.55);
  MixInto(locked, Beep(1320, 0.07), 0.0);
  MixInto(locked, Beep(1320, 0.07), 0.12);
  MixInto(locked, Beep(1760, 0.2), 0.26);
  locked.resize(SamplesIn(0.55));
  Normalize(locked, 0.7f);
  return locked;
}

Signal TargetNeutralised() {
  // A rising major triad: G5, C6, E6.
  Signal done = Silence(0.95);
  MixInto(done, Chime(NoteFrequency(79)), 0.0);
  MixInto(done, Chime(NoteFrequency(84)), 0.14);
  MixInto(done, Chime(NoteFrequency(88)), 0.28);
  done.resize(SamplesIn(0.95));
  FadeEdges(done, 0.003);
  Normalize(done, 0.7f);
  return done;
}

Signal UiClick() {
  // A short soft tick with a little pitch drop, so a tap feels taken without ringing on.
  Signal click = Silence(0.12);
  MixInto(click, Sine(0.08, Glide(1400, 900, 0.05), Strike(0.001, 0.03)), 0.0);
  MixInto(click, Beep(2100, 0.015), 0.0, 0.25f);
  click.resize(SamplesIn(0.12));
  FadeEdges(click, 0.002);
  Normalize(click, 0.6f);
  return click;
}

Signal Countdown() {
  // One tick a second while the clock runs out: a short beep on a click.
  constexpr double loop = 1.0;
  Signal tick = Silence(loop);
  MixInto(tick, Beep(1000, 0.06), 0.0);
  Signal click = Burst(0.01, 0.002);
  Filter(click, FilterKind::HighPass, Constant(4000), 0.7);
  MixInto(tick, click, 0.0, 0.3f);
  FoldLoop(tick, loop);
  Normalize(tick, 0.7f);
  return tick;
}

}  // namespace Synth
