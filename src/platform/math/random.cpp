#include "platform/math/random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Random {

namespace {

// xoshiro256** seeded through splitmix64. Everything below uses integer steps and correctly rounded
// float operations only (no sin, cos or library distributions), so a seed gives the same draws on
// every machine and standard library.
struct Generator {
  std::uint64_t seed = 0;
  std::uint64_t state[4] = {};
};

constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr Generator MakeGenerator(std::uint64_t seed) {
  Generator generator;
  generator.seed = seed;
  std::uint64_t mix = seed;
  for (std::uint64_t& word : generator.state) word = SplitMix64(mix);
  return generator;
}

// Built at compile time, so a draw made before InitState (even from another static initialiser)
// already sees seed 0.
constinit Generator generator = MakeGenerator(0);

std::uint64_t NextBits() {
  std::uint64_t* s = generator.state;
  const std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 45);
  return result;
}

// Sums of squares one product per statement, again so that no FMA changes which points get rejected.
float SquaredLength(float x, float y) {
  const float xx = x * x;
  const float yy = y * y;
  return xx + yy;
}

float SquaredLength(float x, float y, float z) {
  const float zz = z * z;
  return SquaredLength(x, y) + zz;
}

float SquaredLength(float w, float x, float y, float z) {
  const float ww = w * w;
  return SquaredLength(x, y, z) + ww;
}

// Uniform in [-1, 1], both ends reachable.
float Signed() {
  const float unit = value();
  return unit + unit - 1.0f;
}

}  // namespace

void InitState(std::uint64_t seed) { generator = MakeGenerator(seed); }

std::uint64_t Seed() { return generator.seed; }

float value() {
  // 24 random bits are exactly a float's precision; dividing by 2^24 - 1 lets both 0 and 1 occur.
  constexpr float kSteps = 16777215.0f;
  return static_cast<float>(NextBits() >> 40) / kSteps;
}

float Range(float min, float max) {
  const float low = std::min(min, max);
  const float high = std::max(min, max);
  // Separate statements so no compiler fuses the multiply and add into an FMA on some machines only.
  const float span = high - low;
  const float offset = span * value();
  const float result = low + offset;
  return std::clamp(result, low, high);
}

int Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Reject the top sliver of draws that would make the modulo favour small values.
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                              std::numeric_limits<std::uint64_t>::max() % span;
  std::uint64_t bits = NextBits();
  while (bits >= limit) bits = NextBits();
  return static_cast<int>(min + static_cast<std::int64_t>(bits % span));
}

Vector2 insideUnitCircle() {
  while (true) {
    const Vector2 point(Signed(), Signed());
    if (SquaredLength(point.x, point.y) <= 1.0f) return point;
  }
}

Vector3 insideUnitSphere() {
  while (true) {
    const Vector3 point(Signed(), Signed(), Signed());
    if (SquaredLength(point.x, point.y, point.z) <= 1.0f) return point;
  }
}

Vector3 onUnitSphere() {
  // A point uniform in the ball, pushed out to the surface, is uniform on the sphere. Points too near
  // the centre are redrawn because their direction is mostly rounding.
  while (true) {
    const Vector3 point = insideUnitSphere();
    const float squared = SquaredLength(point.x, point.y, point.z);
    if (squared > 1e-4f) return point / std::sqrt(squared);
  }
}

Quaternion rotation() {
  // A point uniform in the 4D ball, normalised, is a uniformly random unit quaternion.
  while (true) {
    const float w = Signed(), x = Signed(), y = Signed(), z = Signed();
    const float squared = SquaredLength(w, x, y, z);
    if (squared > 1e-4f && squared <= 1.0f) {
      const float length = std::sqrt(squared);
      return Quaternion(w / length, x / length, y / length, z / length);
    }
  }
}

}  // namespace Random
