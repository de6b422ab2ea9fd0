#pragma once
// The one seeded random generator of the game. Every random draw goes through it, so a run
// with the same seed and the same inputs is repeated exactly (`--seed`).
// Draw from the game thread only: draws from several threads would make the order, and so the run, vary.
// Until InitState is called the sequence is the one of seed 0.

#include <cstdint>

#include "platform/math/types.h"

namespace Random {

/// Restarts the sequence. The engine seeds it once at start-up.
void InitState(std::uint64_t seed);
std::uint64_t Seed();

/// Uniform in [min, max] (inclusive both ends); min and max may be swapped.
float Range(float min, float max);
/// Uniform integer in [min, max) (max exclusive); returns min when max <= min.
int Range(int min, int max);
/// Uniform in [0, 1].
float value();
/// Uniform point inside the unit circle (disc).
Vector2 insideUnitCircle();
/// Uniform point inside the unit sphere (ball).
Vector3 insideUnitSphere();
/// Uniform point on the unit sphere.
Vector3 onUnitSphere();
/// Uniformly random rotation.
Quaternion rotation();

}  // namespace Random
