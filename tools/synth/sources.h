#pragma once
// Sound sources: tones, harmonic series, noise, and the shaping of their loudness over time.
// Noise draws come from the game's one seeded generator, so every build writes the same files.

#include <functional>

#include "synth/signal.h"

namespace Synth {

/// Frequency (Hz) or gain over time (seconds from the start of the sound).
using Curve = std::function<double(double t)>;

/// A constant curve.
Curve Constant(double value);
/// From `from` to `to` over `seconds`, exponentially (pitch glides), then holding `to`.
Curve Glide(double from, double to, double seconds);

/// Loudness that rises over `attack` and falls by e each `decay` seconds (a struck sound).
Curve Strike(double attack, double decay);
/// Attack, hold at 1, release (a held note).
Curve Note(double attack, double hold, double release);

/// A sine of time-varying frequency.
Signal Sine(double seconds, const Curve& frequency, const Curve& gain);
/// A harmonic series on a time-varying fundamental: partial k has amplitude amplitudes[k-1].
Signal Harmonics(double seconds, const Curve& fundamental, const std::vector<double>& amplitudes, const Curve& gain);
/// Uniform white noise in -1..1 shaped by `gain`.
Signal Noise(double seconds, const Curve& gain);

/// Noise in bursts, one per cycle of a time-varying `frequency` (an engine's firing strokes):
/// each burst starts loud and falls by e every 1/sharpness of a cycle.
Signal PulsedNoise(double seconds, const Curve& frequency, double sharpness, const Curve& gain);
/// A short burst of noise (a click, a crack, a scuff): `decay` seconds to fall by e.
Signal Burst(double seconds, double decay);

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteFrequency(int midi);

/// Partial amplitudes 1/k^rolloff for k = 1..count (rolloff 1: a sawtooth, 2: mellow).
std::vector<double> Rolloff(int count, double rolloff);
/// Odd partials only, 1/k^rolloff (hollow, square-like).
std::vector<double> OddRolloff(int count, double rolloff);

/// Multiplies a signal by a curve.
void Shape(Signal& signal, const Curve& gain);

}  // namespace Synth
