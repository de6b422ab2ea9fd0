#pragma once
// Second-order filters (the common audio "biquad" designs) for colouring noise and tones.

#include "synth/signal.h"
#include "synth/sources.h"

namespace Synth {

enum class FilterKind { LowPass, HighPass, BandPass };

/// Filters in place; cutoff (or centre) frequency may move over time; q is the resonance
/// (0.707 flat, higher rings at the cutoff).
void Filter(Signal& signal, FilterKind kind, const Curve& cutoff, double q);

}  // namespace Synth
