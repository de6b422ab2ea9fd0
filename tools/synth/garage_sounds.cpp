// The garage: a relaxed showroom groove under the paging and buying, and the click of its buttons.

#include <vector>

#include "synth/clips.h"
#include "synth/filters.h"
#include "synth/sources.h"

namespace Synth {
namespace {

constexpr double kGarageBeat = 60.0 / 96;  // 96 beats a minute
constexpr int kGarageBars = 8;
constexpr double kGarageBar = 4 * kGarageBeat;

// D dorian, two bars a chord: Dm7 - G7 - Dm7 - G7 ... as bass root and three electric-piano tones.
struct GarageChord {
  int root;
  int tones[3];
};
constexpr GarageChord kGarageChords[] = {
    {38, {57, 60, 65}},  // Dm7: D2 / A3 C4 F4
    {43, {59, 62, 65}},  // G7:  G2 / B3 D4 F4
};

// A soft electric piano: a few bright partials that die away.
Signal GarageKeys(int midi, double seconds) {
  Signal keys = Harmonics(seconds + 0.4, Constant(NoteFrequency(midi)), {1.0, 0.45, 0.2, 0.08}, Note(0.004, seconds, 0.4));
  Filter(keys, FilterKind::LowPass, Constant(2600), 0.7);
  return keys;
}

Signal GarageBass(int midi, double seconds) {
  Signal bass = Harmonics(seconds + 0.05, Constant(NoteFrequency(midi)), Rolloff(6, 1.8), Note(0.01, seconds, 0.05));
  Filter(bass, FilterKind::LowPass, Constant(700), 0.7);
  return bass;
}

Signal GarageKick() { return Sine(0.3, Glide(110, 45, 0.09), Strike(0.001, 0.14)); }

Signal GarageShaker() {
  Signal shaker = Burst(0.08, 0.03);
  Filter(shaker, FilterKind::HighPass, Constant(6000), 0.7);
  return shaker;
}

}  // namespace

Signal GarageMusic() {
  const double loop = kGarageBars * kGarageBar;
  Signal music = Silence(loop);
  for (int bar = 0; bar < kGarageBars; ++bar) {
    const GarageChord& chord = kGarageChords[(bar / 2) % 2];
    const double start = bar * kGarageBar;
    // Bass on one and the "and" of two; chords stabbed on two and four.
    MixInto(music, GarageBass(chord.root, kGarageBeat * 1.2), start, 0.5f);
    MixInto(music, GarageBass(chord.root + 7, kGarageBeat * 0.4), start + 1.5 * kGarageBeat, 0.4f);
    for (int beat : {1, 3})
      for (int tone : chord.tones) MixInto(music, GarageKeys(tone, kGarageBeat * 0.6), start + beat * kGarageBeat, 0.12f);
    for (int beat = 0; beat < 4; ++beat) {
      if (beat % 2 == 0) MixInto(music, GarageKick(), start + beat * kGarageBeat, 0.35f);
      MixInto(music, GarageShaker(), start + beat * kGarageBeat + kGarageBeat / 2, 0.06f);
    }
  }
  FoldLoop(music, loop);
  Normalize(music, 0.7f);
  return music;
}

Signal GarageClick() {
  // A short, dry tick with a little pitched body.
  Signal click = Silence(0.12);
  MixInto(click, Sine(0.08, Glide(1800, 900, 0.05), Strike(0.001, 0.025)), 0);
  Signal tick = Burst(0.02, 0.004);
  Filter(tick, FilterKind::HighPass, Constant(3000), 0.7);
  MixInto(click, tick, 0, 0.5f);
  click.resize(SamplesIn(0.12));
  FadeEdges(click, 0.002);
  Normalize(click, 0.6f);
  return click;
}

}  // namespace Synth
