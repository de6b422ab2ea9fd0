/*
 * Measures 16-bit samples so that tests can judge a sound by numbers: its loudness, and where its
 * energy lies in frequency. Spectrum turns samples into magnitudes, which PeakFrequency and
 * Centroid then read; both work out the bin width from the spectrum's size, so they need the
 * sample rate of the original sound. Results use samples scaled to -1..1.
 */
#include "spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace TestAudio {

double Rms(std::span<const std::int16_t> samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (std::int16_t s : samples) sum += (s / 32768.0) * (s / 32768.0);
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

// The window must be a power of two, as the transform keeps halving it. Shorter input is padded
// with zeros, longer input is cut.
std::vector<double> Spectrum(std::span<const std::int16_t> samples, std::size_t window) {
  std::vector<std::complex<double>> x(window);
  const std::size_t used = std::min(window, samples.size());
  for (std::size_t i = 0; i < used; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(used - 1));
    x[i] = samples[i] / 32768.0 * hann;
  }
  // Iterative radix-2 transform.
  for (std::size_t i = 1, j = 0; i < window; ++i) {
    std::size_t bit = window >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (std::size_t len = 2; len <= window; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
    for (std::size_t i = 0; i < window; i += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto a = x[i + k], b = x[i + k + len / 2] * w;
        x[i + k] = a + b;
        x[i + k + len / 2] = a - b;
        w *= step;
      }
    }
  }
  std::vector<double> magnitude(window / 2);
  for (std::size_t i = 0; i < magnitude.size(); ++i) magnitude[i] = std::abs(x[i]);
  return magnitude;
}

// Returns the centre of the strongest bin, not an exact pitch: at 8000 Hz with 512 bins each is
// 7.8125 Hz wide, so 440 Hz reads as 437.5. With no bin in range the result is 0.
double PeakFrequency(const std::vector<double>& spectrum, int rate, double lowHz, double highHz) {
  const double binHz = rate / (2.0 * static_cast<double>(spectrum.size()));
  std::size_t best = 0;
  for (std::size_t i = 1; i < spectrum.size(); ++i) {
    const double hz = static_cast<double>(i) * binHz;
    if (hz < lowHz || hz > highHz) continue;
    if (best == 0 || spectrum[i] > spectrum[best]) best = i;
  }
  return static_cast<double>(best) * binHz;
}

double Centroid(const std::vector<double>& spectrum, int rate) {
  const double binHz = rate / (2.0 * static_cast<double>(spectrum.size()));
  double weighted = 0, total = 0;
  for (std::size_t i = 1; i < spectrum.size(); ++i) {
    const double energy = spectrum[i] * spectrum[i];
    weighted += energy * static_cast<double>(i) * binHz;
    total += energy;
  }
  return total > 0 ? weighted / total : 0;
}

}  // namespace TestAudio
