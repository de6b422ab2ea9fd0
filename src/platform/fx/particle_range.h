#pragma once
// ParticleRange: a start value of new particles, fixed or drawn anew for each particle between
// two bounds. In a file a number is fixed and [min, max] is a range:
//   "startSize": 0.3            "startSpeed": [4, 9]

#include <string>

#include "platform/content/codec.h"

struct ParticleRange {
  float min = 0;
  float max = 0;

  /// A fixed value; implicit, so `main.startSize = 0.3f` reads as it did before ranges.
  constexpr ParticleRange(float value = 0) : min(value), max(value) {}
  constexpr ParticleRange(float low, float high) : min(low), max(high) {}

  /// The value for one new particle: uniform in [min, max] from the game's random generator. A
  /// fixed value draws nothing, so it leaves the random sequence as it was.
  float Draw() const;
  /// Halfway between the bounds (the value itself when fixed), for code that needs one figure.
  constexpr float middle() const { return 0.5f * (min + max); }
  /// Reads as one number (the middle), as the fixed setting it generalises did.
  constexpr operator float() const { return middle(); }
  constexpr bool fixed() const { return min == max; }

  friend constexpr bool operator==(const ParticleRange&, const ParticleRange&) = default;
};

template <>
struct Codec<ParticleRange> {
  static std::string TypeName() { return "number or [min, max]"; }
  static void Read(const Json& j, ParticleRange& out, ReadContext& ctx);
  static Json Write(const ParticleRange& v, WriteContext&);
  static void Clone(const ParticleRange& from, ParticleRange& to, CloneContext&) { to = from; }
};
