/*
 * Renders tones and noise sample by sample, evaluating the frequency and gain curves at t = i /
 * kRate. The curves made here hold their parameters by value, so they can outlive the call that
 * made them. The noise functions take one draw per sample from the shared Random state, so the
 * order and length of noise calls decide what later ones yield.
 */
#include "synth/sources.h"

#include <cmath>

#include "platform/math/random.h"

namespace Synth {

Curve Constant(double value) {
  return [value](double) { return value; };
}

Curve Glide(double from, double to, double seconds) {
  return [=](double t) {
    // Also keeps a zero length from dividing by zero. Glide(120, 45, 0.08) is at about 73.5
    // halfway, the geometric mean; both ends must be nonzero and of one sign.
    if (t >= seconds || seconds <= 0) return to;
    return from * std::pow(to / from, t / seconds);
  };
}

Curve Strike(double attack, double decay) {
  return [=](double t) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
  };
}

// Note(0.3, 1.7, 0.6) rises until 0.3 s, holds 1 until 2.0 s and reaches 0 at 2.6 s.
Curve Note(double attack, double hold, double release) {
  return [=](double t) {
    if (t < attack) return t / attack;
    if (t < attack + hold) return 1.0;
    const double r = (t - attack - hold) / release;
    return r >= 1 ? 0.0 : 1 - r;
  };
}

Signal Sine(double seconds, const Curve& frequency, const Curve& gain) {
  return Harmonics(seconds, frequency, {1.0}, gain);
}

Signal Harmonics(double seconds, const Curve& fundamental, const std::vector<double>& amplitudes, const Curve& gain) {
  Signal out = Silence(seconds);
  double phase = 0;  // of the fundamental, in cycles
  const double nyquist = kRate / 2.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = fundamental(t);
    double sample = 0;
    for (std::size_t k = 0; k < amplitudes.size(); ++k) {
      const double partial = static_cast<double>(k + 1);
      if (f * partial >= nyquist) break;  // partials above half the rate would fold back
      sample += amplitudes[k] * std::sin(kTwoPi * partial * phase);
    }
    out[i] = static_cast<float>(sample * gain(t));
    // Summing f / kRate keeps the wave continuous while the frequency moves; whole cycles can be
    // dropped because each partial is a whole multiple.
    phase += f / kRate;
    phase -= std::floor(phase);
  }
  return out;
}

Signal Noise(double seconds, const Curve& gain) {
  Signal out = Silence(seconds);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(Random::Range(-1.0f, 1.0f) * gain(static_cast<double>(i) / kRate));
  return out;
}

std::vector<double> Rolloff(int count, double rolloff) {
  std::vector<double> out;
  for (int k = 1; k <= count; ++k) out.push_back(1.0 / std::pow(k, rolloff));
  return out;
}

std::vector<double> OddRolloff(int count, double rolloff) {
  std::vector<double> out;
  // Even partials stay as zeros because Harmonics takes the partial number from the index.
  for (int k = 1; k <= count; ++k) out.push_back(k % 2 == 1 ? 1.0 / std::pow(k, rolloff) : 0.0);
  return out;
}

void Shape(Signal& signal, const Curve& gain) {
  for (std::size_t i = 0; i < signal.size(); ++i) signal[i] *= static_cast<float>(gain(static_cast<double>(i) / kRate));
}

}  // namespace Synth

namespace Synth {

Signal PulsedNoise(double seconds, const Curve& frequency, double sharpness, const Curve& gain) {
  Signal out = Silence(seconds);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The phase runs from 0 to 1 within a cycle, so the decay restarts at each wrap; sharpness 8
    // ends a cycle near e^-8.
    out[i] = static_cast<float>(Random::Range(-1.0f, 1.0f) * std::exp(-phase * sharpness) * gain(t));
    phase += frequency(t) / kRate;
    phase -= std::floor(phase);
  }
  return out;
}

Signal Burst(double seconds, double decay) { return Noise(seconds, Strike(0.0003, decay)); }

double NoteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

}  // namespace Synth
