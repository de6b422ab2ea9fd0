// The background music loops (gameplay and menus) and the result jingles.

#include <cmath>
#include <vector>

#include "synth/clips.h"
#include "synth/filters.h"
#include "synth/sources.h"

namespace Synth {
namespace {

constexpr double kBeat = 0.5;  // 120 beats a minute
constexpr int kBeatsPerBar = 4;
constexpr double kBar = kBeat * kBeatsPerBar;

struct NoteEvent {
  double beat;   // from the start of the piece
  double beats;  // length
  int midi;
};

// MIDI numbers of the notes.
enum : int { G4 = 67, A4 = 69, B4 = 71, C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81 };

// One chord of the progression: its bass root and the three tones of the pad.
struct Chord {
  int root;
  int tones[3];
};

// A minor: i - VI - III - VII, twice.
constexpr Chord kProgression[] = {
    {45, {57, 60, 64}},  // Am: A2 / A3 C4 E4
    {41, {57, 60, 65}},  // F:  F2 / A3 C4 F4
    {48, {55, 60, 64}},  // C:  C3 / G3 C4 E4
    {43, {55, 59, 62}},  // G:  G2 / G3 B3 D4
};

constexpr NoteEvent kMelody[] = {
    // Am
    {0, 1, E5}, {1, 0.5, C5}, {1.5, 0.5, D5}, {2, 1, E5}, {3, 1, A4},
    // F
    {4, 1.5, C5}, {5.5, 0.5, D5}, {6, 1, C5}, {7, 1, A4},
    // C
    {8, 1, G4}, {9, 0.5, C5}, {9.5, 0.5, E5}, {10, 1.5, G5}, {11.5, 0.5, E5},
    // G
    {12, 1.5, D5}, {13.5, 0.5, B4}, {14, 1, D5}, {15, 1, G4},
    // Am, second time higher
    {16, 1, A5}, {17, 0.5, G5}, {17.5, 0.5, E5}, {18, 1, C5}, {19, 1, E5},
    // F
    {20, 1.5, F5}, {21.5, 0.5, E5}, {22, 1, C5}, {23, 1, A4},
    // C
    {24, 1, E5}, {25, 1, G5}, {26, 0.5, C5}, {26.5, 0.5, D5}, {27, 1, E5},
    // G, leading back to the top
    {28, 2, D5}, {30, 1, B4},
};

double At(double beat) { return beat * kBeat; }

// A plucked bass note.
Signal Bass(int midi, double seconds) {
  Signal bass = Harmonics(seconds + 0.06, Constant(NoteFrequency(midi)), Rolloff(8, 1.6), Note(0.005, seconds, 0.06));
  Filter(bass, FilterKind::LowPass, Constant(900), 0.7);
  return bass;
}

// A soft held chord tone: a dark sawtooth that swells in.
Signal Pad(int midi, double seconds) {
  Signal pad = Harmonics(seconds + 0.6, Constant(NoteFrequency(midi)), Rolloff(12, 1.4), Note(0.3, seconds - 0.3, 0.6));
  Filter(pad, FilterKind::LowPass, Constant(1800), 0.7);
  return pad;
}

// The lead: a hollow square-like tone with a little vibrato.
Signal Lead(int midi, double seconds) {
  const double hz = NoteFrequency(midi);
  const Curve vibrato = [hz](double t) { return hz * (1 + 0.004 * std::sin(kTwoPi * 5.5 * t)); };
  return Harmonics(seconds + 0.08, vibrato, OddRolloff(9, 1.2), Note(0.01, std::max(seconds - 0.05, 0.02), 0.08));
}

Signal Kick() { return Sine(0.3, Glide(120, 45, 0.08), Strike(0.001, 0.12)); }

Signal Snare() {
  Signal snare = Burst(0.25, 0.09);
  Filter(snare, FilterKind::BandPass, Constant(1800), 0.7);
  MixInto(snare, Sine(0.2, Constant(190), Strike(0.001, 0.05)), 0, 0.6f);
  return snare;
}

Signal HiHat() {
  Signal hat = Burst(0.06, 0.02);
  Filter(hat, FilterKind::HighPass, Constant(7000), 0.7);
  return hat;
}

// A brassy note for the jingles: bright at the start, mellowing as it holds.
Signal Brass(int midi, double seconds) {
  Signal note = Harmonics(seconds + 0.3, Constant(NoteFrequency(midi)), Rolloff(14, 1.1), Note(0.02, seconds, 0.3));
  Filter(note, FilterKind::LowPass, Glide(5000, 1500, seconds + 0.3), 0.8);
  return note;
}

}  // namespace

Signal MusicLoop() {
  constexpr int bars = 8;
  constexpr double loop = bars * kBar;
  Signal music = Silence(loop);
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& chord = kProgression[bar % 4];
    const double start = bar * kBar;
    // Bass in eighths: root, root, octave, root...
    for (int eighth = 0; eighth < 8; ++eighth) {
      const int midi = eighth % 4 == 2 ? chord.root + 12 : chord.root;
      MixInto(music, Bass(midi, kBeat / 2 - 0.04), start + eighth * kBeat / 2, 0.45f);
    }
    for (int tone : chord.tones) MixInto(music, Pad(tone, kBar), start, 0.1f);
    // Drums: kick on one and three, snare on two and four, hats on every eighth.
    for (int beat = 0; beat < kBeatsPerBar; ++beat) {
      const double at = start + beat * kBeat;
      MixInto(music, beat % 2 == 0 ? Kick() : Snare(), at, beat % 2 == 0 ? 0.3f : 0.2f);
      MixInto(music, HiHat(), at, 0.08f);
      MixInto(music, HiHat(), at + kBeat / 2, 0.05f);
    }
  }
  for (const NoteEvent& note : kMelody) MixInto(music, Lead(note.midi, At(note.beats)), At(note.beat), 0.16f);
  // Releases that ring past bar 8 come round at bar 1, so the loop has no seam.
  FoldLoop(music, loop);
  Normalize(music, 0.8f);
  return music;
}

// The menus' loop: calmer than the level's, C major at the same tempo, the pad carrying it and a
// plucked arpeggio on top, with only a soft kick and hats under it.
Signal MenuMusic() {
  constexpr Chord progression[] = {
      {48, {55, 60, 64}},  // C:  C3 / G3 C4 E4
      {45, {57, 60, 64}},  // Am: A2 / A3 C4 E4
      {41, {57, 60, 65}},  // F:  F2 / A3 C4 F4
      {43, {55, 59, 62}},  // G:  G2 / G3 B3 D4
  };
  constexpr int bars = 8;
  constexpr double loop = bars * kBar;
  Signal music = Silence(loop);
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& chord = progression[bar % 4];
    const double start = bar * kBar;
    MixInto(music, Bass(chord.root, kBar - 0.1), start, 0.4f);
    for (int tone : chord.tones) MixInto(music, Pad(tone, kBar), start, 0.14f);
    // The arpeggio climbs the chord an octave up, one tone per eighth.
    for (int eighth = 0; eighth < 8; ++eighth) {
      const int tone = chord.tones[eighth % 3] + 12 * (1 + eighth / 6);
      MixInto(music, Lead(tone, kBeat / 2 - 0.05), start + eighth * kBeat / 2, 0.07f);
    }
    for (int beat = 0; beat < kBeatsPerBar; ++beat) {
      const double at = start + beat * kBeat;
      if (beat % 2 == 0) MixInto(music, Kick(), at, 0.18f);
      MixInto(music, HiHat(), at + kBeat / 2, 0.04f);
    }
  }
  FoldLoop(music, loop);
  Normalize(music, 0.7f);
  return music;
}

Signal LevelComplete() {
  constexpr double seconds = 2.8;
  Signal fanfare = Silence(seconds);
  // A quick run up the C major triad...
  const NoteEvent run[] = {{0, 0.24, 67}, {0.24, 0.24, 72}, {0.48, 0.24, 76}, {0.72, 0.6, 79},
                           {1.4, 0.3, 76}, {1.7, 0.4, 79}};
  for (const NoteEvent& note : run) MixInto(fanfare, Brass(note.midi, At(note.beats)), At(note.beat), 0.3f);
  // ...landing on the full chord with a drum hit.
  for (int midi : {60, 64, 67, 72}) MixInto(fanfare, Brass(midi, 1.1), At(2.2), 0.25f);
  MixInto(fanfare, Kick(), At(2.2), 0.6f);
  fanfare.resize(SamplesIn(seconds));
  FadeEdges(fanfare, 0.01);
  Normalize(fanfare, 0.85f);
  return fanfare;
}

Signal LevelFailed() {
  constexpr double seconds = 2.8;
  Signal failed = Silence(seconds);
  // Muted trumpet, stepping down by semitones; the last note sags and wobbles.
  const int steps[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    const double at = i * 0.45;
    Signal note = Harmonics(0.5, Constant(NoteFrequency(steps[i])), Rolloff(10, 1.6), Note(0.03, 0.3, 0.08));
    Filter(note, FilterKind::BandPass, Glide(500, 1400, 0.3), 0.9);
    MixInto(failed, note, at);
  }
  const double last = NoteFrequency(64);
  const Curve sag = [last](double t) { return last * std::pow(0.94, t / 1.2) * (1 + 0.012 * std::sin(kTwoPi * 5 * t)); };
  Signal tail = Harmonics(1.45, sag, Rolloff(10, 1.6), Note(0.03, 0.9, 0.45));
  Filter(tail, FilterKind::BandPass, Glide(1400, 450, 1.2), 0.9);
  MixInto(failed, tail, 1.35);
  failed.resize(SamplesIn(seconds));
  FadeEdges(failed, 0.01);
  Normalize(failed, 0.85f);
  return failed;
}

}  // namespace Synth
