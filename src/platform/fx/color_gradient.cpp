/*
 * Samples a colour from time-ordered keys and converts such lists to and from JSON. Reading checks
 * each key by itself, then its order against the previous one, and replaces the target only if the
 * whole array added no error. The strict order matters to the sampling, which searches by
 * bisection and divides by the gap between neighbouring keys.
 */
#include "platform/fx/color_gradient.h"

#include <algorithm>


Color ColorGradient::Evaluate(float time) const {
  if (keys_.empty()) return Color::white();
  if (time <= keys_.front().time) return keys_.front().color;
  if (time >= keys_.back().time) return keys_.back().color;
  // Finds the first key later than `time`, so a time equal to a key's own makes that key k0 and
  // gives its exact colour.
  const auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                      [](float t, const ColorKey& k) { return t < k.time; });
  const ColorKey& k0 = *(after - 1);
  const ColorKey& k1 = *after;
  // Keys at 0.4 and 1 sampled at 0.7 give t = 0.5. Strictly increasing times keep the divisor
  // above zero.
  const float t = (time - k0.time) / (k1.time - k0.time);
  const Color& a = k0.color;
  const Color& b = k1.color;
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {

// One key; false when it cannot be used.
bool ReadColorKey(const Json& j, ColorKey& key, ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Expected("a key {\"time\": 0..1, \"color\": [r, g, b, a]}", j);
    return false;
  }
  // Comparing error counts, instead of returning at the first error, lets one pass report every
  // problem in the key.
  const std::size_t before = ctx.errors().size();
  bool hasTime = false, hasColor = false;
  for (const auto& [name, value] : j.items()) {
    auto scope = ctx.Enter(name);
    if (name == "time") {
      hasTime = true;
      Codec<float>::Read(value, key.time, ctx);
      // Skipped once this key has an error, so a time that could not be read is not also reported
      // as out of range.
      if (ctx.errors().size() == before && (key.time < 0 || key.time > 1))
        ctx.Error("a key's time is a fraction of the particle's life, 0..1, got " + Json(key.time).dump());
    } else if (name == "color") {
      hasColor = true;
      Codec<Color>::Read(value, key.color, ctx);
    } else {
      ctx.Error("unknown key field " + QuoteJson(name) + " (a key has time and color)");
    }
  }
  if (!hasTime) ctx.Error("a key needs a \"time\"");
  if (!hasColor) ctx.Error("a key needs a \"color\"");
  return ctx.errors().size() == before;
}

}  // namespace

void Codec<ColorGradient>::Read(const Json& j, ColorGradient& out, ReadContext& ctx) {
  if (!j.is_array()) return ctx.Expected("a gradient: an array of keys {\"time\": 0..1, \"color\": [r, g, b, a]}", j);
  const std::size_t before = ctx.errors().size();
  std::vector<ColorKey> keys(j.size());
  bool previousRead = false;
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto scope = ctx.Enter(i);
    const bool read = ReadColorKey(j[i], keys[i], ctx);
    // Order is judged only when this key and the one before were both read, so one bad key does
    // not bring a second error. Equal times fail too.
    const bool inOrder = !read || !previousRead || keys[i].time > keys[i - 1].time;
    previousRead = read;
    if (inOrder) continue;
    auto timeScope = ctx.Enter("time");
    ctx.Error("keys must be in increasing time order: this key at " + Json(keys[i].time).dump() +
              " does not come after the previous key at " + Json(keys[i - 1].time).dump());
  }
  // A broken gradient leaves the field as it was.
  if (ctx.errors().size() == before) out = ColorGradient(std::move(keys));
}

Json Codec<ColorGradient>::Write(const ColorGradient& v, WriteContext& ctx) {
  Json keys = Json::array();
  for (const ColorKey& k : v.keys()) keys.push_back({{"time", k.time}, {"color", Codec<Color>::Write(k.color, ctx)}});
  return keys;
}
