/*
 * Draws a start value for one particle and converts ranges to and from JSON, where a plain number
 * stands for two equal bounds.
 */
#include "platform/fx/particle_range.h"

#include "platform/math/random.h"

float ParticleRange::Draw() const { return fixed() ? min : Random::Range(min, max); }

void Codec<ParticleRange>::Read(const Json& j, ParticleRange& out, ReadContext& ctx) {
  if (j.is_number()) {
    float value = 0;
    Codec<float>::Read(j, value, ctx);
    out = ParticleRange(value);
    return;
  }
  float bounds[2] = {0, 0};
  if (!ReadFloats(j, bounds, 2, 2, ctx, "a number or a range [min, max]")) return;
  // Equal bounds pass: [4, 4] becomes a fixed value, which Write gives back as the number 4.
  if (bounds[0] > bounds[1]) {
    return ctx.Error("a range is [min, max] with min <= max, got [" + Json(bounds[0]).dump() + ", " +
                     Json(bounds[1]).dump() + "]");
  }
  out = ParticleRange(bounds[0], bounds[1]);
}

Json Codec<ParticleRange>::Write(const ParticleRange& v, WriteContext&) {
  if (v.fixed()) return v.min;
  return Json::array({v.min, v.max});
}
