#pragma once
// A mono sound being built: float samples in -1..1 at one fixed rate, and the few operations
// every sound of the game is made from (mixing in at a time, loudness, looping).

#include <cstddef>
#include <vector>

namespace Synth {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

using Signal = std::vector<float>;

/// Samples in `seconds`.
std::size_t SamplesIn(double seconds);
/// A silent signal of `seconds`.
Signal Silence(double seconds);
/// Adds `part` x gain into `into` starting at `atSeconds`, growing `into` if needed.
void MixInto(Signal& into, const Signal& part, double atSeconds, float gain = 1);
/// Scales so the loudest sample is `peak`.
void Normalize(Signal& signal, float peak);
/// Fades the first and last `seconds` linearly (no click at either end).
void FadeEdges(Signal& signal, double seconds);
/// For a loop of `loopSeconds` rendered with extra sound after it: what rings past the end is
/// added back at the start, then the signal is cut to the loop, so it repeats without a seam.
void FoldLoop(Signal& signal, double loopSeconds);
/// For noise loops: the last `fadeSeconds` of a signal rendered longer than the loop are
/// crossfaded into its start, so the seam carries no jump.
void CrossfadeLoop(Signal& signal, double loopSeconds, double fadeSeconds);

}  // namespace Synth
