#pragma once
// Measurements of a sound for tests: loudness and where its energy lies in frequency.

#include <cstdint>
#include <span>
#include <vector>

namespace TestAudio {

/// Root mean square of 16-bit samples, as a fraction of full scale.
double Rms(std::span<const std::int16_t> samples);

/// Magnitude spectrum of up to the first `window` samples (a power of two; zero-padded), Hann
/// windowed. Bin i is at i * rate / window Hz.
std::vector<double> Spectrum(std::span<const std::int16_t> samples, std::size_t window);

/// Frequency (Hz) of the strongest bin between lowHz and highHz.
double PeakFrequency(const std::vector<double>& spectrum, int rate, double lowHz = 20, double highHz = 20000);
/// Energy-weighted mean frequency (Hz): where the sound's brightness sits.
double Centroid(const std::vector<double>& spectrum, int rate);

}  // namespace TestAudio
