/*
 * Runs a signal through a second-order recursive filter in place, working out the coefficients
 * anew for each sample so the cutoff can glide.
 */
#include "synth/filters.h"

#include <algorithm>
#include <cmath>

namespace Synth {

void Filter(Signal& signal, FilterKind kind, const Curve& cutoff, double q) {
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (std::size_t i = 0; i < signal.size(); ++i) {
    // Stays below half the sample rate, where sin(w) and with it alpha would fall to zero.
    const double f = std::clamp(cutoff(static_cast<double>(i) / kRate), 10.0, kRate * 0.45);
    const double w = kTwoPi * f / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
      case FilterKind::LowPass:
        b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        break;
      case FilterKind::HighPass:
        b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        break;
      case FilterKind::BandPass:
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
    }
    const double a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
    const double x0 = signal[i];
    const double y0 = (b0 * x0 + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    // Older values move first, or x2 and y2 would receive the new sample.
    x2 = x1, x1 = x0, y2 = y1, y1 = y0;
    signal[i] = static_cast<float>(y0);
  }
}

}  // namespace Synth
