/*
 * Assembles sounds in plain float buffers, with times in seconds turned into sample counts by
 * SamplesIn so that offsets and lengths round alike. Mixing does not limit, so sums may pass 1
 * until Normalize scales them. The two loop functions take a buffer rendered past the loop's end
 * and cut it to the exact loop length.
 */
#include "synth/signal.h"

#include <algorithm>
#include <cmath>

namespace Synth {

std::size_t SamplesIn(double seconds) { return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * kRate)); }

Signal Silence(double seconds) { return Signal(SamplesIn(seconds), 0.0f); }

void MixInto(Signal& into, const Signal& part, double atSeconds, float gain) {
  const std::size_t start = SamplesIn(atSeconds);
  if (into.size() < start + part.size()) into.resize(start + part.size(), 0.0f);
  for (std::size_t i = 0; i < part.size(); ++i) into[start + i] += part[i] * gain;
}

void Normalize(Signal& signal, float peak) {
  float loudest = 0;
  for (float s : signal) loudest = std::max(loudest, std::fabs(s));
  // Silence has no peak to scale by, so it is left as it is instead of dividing by zero.
  if (loudest <= 0) return;
  const float scale = peak / loudest;
  for (float& s : signal) s *= scale;
}

void FadeEdges(Signal& signal, double seconds) {
  // Capped at half the signal so the two fades never overlap on a short sound.
  const std::size_t n = std::min(SamplesIn(seconds), signal.size() / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(n);
    signal[i] *= k;
    signal[signal.size() - 1 - i] *= k;
  }
}

void FoldLoop(Signal& signal, double loopSeconds) {
  const std::size_t loop = SamplesIn(loopSeconds);
  if (signal.size() < loop) signal.resize(loop, 0.0f);
  // The modulo wraps a tail longer than the loop round again: with a loop of 100 samples, sample
  // 250 lands on 50.
  for (std::size_t i = loop; i < signal.size(); ++i) signal[(i - loop) % loop] += signal[i];
  signal.resize(loop);
}

void CrossfadeLoop(Signal& signal, double loopSeconds, double fadeSeconds) {
  const std::size_t loop = SamplesIn(loopSeconds);
  const std::size_t fade = std::min(SamplesIn(fadeSeconds), loop);
  if (signal.size() < loop + fade) signal.resize(loop + fade, 0.0f);
  // The start fades in under the sound that followed the loop's end, so sample loop-1 runs on
  // into sample 0 as it ran on into sample `loop` when rendered.
  for (std::size_t i = 0; i < fade; ++i) {
    const float in = static_cast<float>(i) / static_cast<float>(fade);
    signal[i] = signal[i] * in + signal[loop + i] * (1 - in);
  }
  signal.resize(loop);
}

}  // namespace Synth
