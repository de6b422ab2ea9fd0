/*
 * Evaluates float curves with cubic Hermite segments and moves them between memory and JSON.
 * Evaluate searches the keys by time, so they have to stay in rising order: AddKey and
 * ReadAnimationCurve see to that, while the constructor takes its keys as given. Inline values and
 * curve files share ReadAnimationCurve. A string goes through Assets::Load to the loader
 * registered at the end, which hands the file's document back to the same function. Errors collect
 * in the read context, and a curve is stored only once its keys have read without any.
 */
#include "platform/anim/animation_curve.h"

#include <algorithm>

#include "platform/content/content_folder.h"

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two keys at the same time have no slope, so 0 stands in for the division by zero. From (0, 1)
  // to (2, 5) the slope is 4 / 2 = 2.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  // With both inner tangents equal to the slope between the keys, the cubic in Evaluate reduces to
  // a straight line.
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  // Zero tangents leave v0 + (v1 - v0) * (3s^2 - 2s^3). From (0, 0) to (2, 10), time 0.5 gives s =
  // 0.25 and a value of 10 * 0.15625 = 1.5625.
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Besides holding the end values, these two returns leave only times strictly between the first
  // and last key, so the search below lands on a key that has one before it.
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key later than `time`; the segment starts one before it.
  auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *after;
  const Keyframe& k0 = *(after - 1);
  const float span = k1.time - k0.time;
  // Keys in order always give a positive span here; this covers keys handed to the constructor out
  // of order.
  if (span <= 0) return k1.value;
  const float s = (time - k0.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Cubic Hermite basis; tangents are slopes per second, so they scale with the segment's length.
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  // lower_bound stops at the first key not earlier than the new one, so a key with exactly this
  // time can only be here.
  if (at != keys_.end() && at->time == key.time) return -1;
  // Taken before the insert, which invalidates `at`.
  const auto index = at - keys_.begin();
  keys_.insert(at, key);
  return static_cast<int>(index);
}

namespace {

// Reports each problem and reads on, so one pass shows all the faults of a key. Fields that are
// absent keep the defaults of Keyframe.
void ReadKey(const Json& j, Keyframe& key, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Expected("a key {\"time\": ..., \"value\": ...}", j);
  bool hasTime = false, hasValue = false;
  for (const auto& [name, value] : j.items()) {
    auto scope = ctx.Enter(name);
    float* target = nullptr;
    // The flag records that the field is present, not that it read well, so a malformed time is
    // not reported as missing too.
    if (name == "time") target = &key.time, hasTime = true;
    else if (name == "value") target = &key.value, hasValue = true;
    else if (name == "inTangent") target = &key.inTangent;
    else if (name == "outTangent") target = &key.outTangent;
    if (!target) {
      ctx.Error("unknown key field " + Json(name).dump() + " (a key has time, value, inTangent and outTangent)");
      continue;
    }
    Codec<float>::Read(value, *target, ctx);
  }
  if (!hasTime) ctx.Error("a key needs a \"time\"");
  if (!hasValue) ctx.Error("a key needs a \"value\"");
}

}  // namespace

void ReadAnimationCurve(const Json& j, AnimationCurve& out, ReadContext& ctx) {
  if (j.is_string()) {
    LoadErrors errors;
    const std::string path = j.get<std::string>();
    auto loaded = Assets::Load<AnimationCurve>(path, errors);
    if (!loaded) return ReportAssetErrors(errors, path, AssetLoaders<AnimationCurve>::kind(), ctx);
    // Copies the keys, so a later AddKey on this curve leaves the loaded asset alone.
    out = *loaded;
    return;
  }
  const Json* keys = &j;
  // Declared outside the block so that the "keys" scope lasts for the whole key loop; a bare array
  // never enters it.
  std::optional<ReadContext::Scope> keysScope;
  if (j.is_object()) {
    for (const auto& [name, value] : j.items()) {
      if (name == "keys") continue;
      auto scope = ctx.Enter(name);
      ctx.Error("unknown curve field " + Json(name).dump() + " (a curve has \"keys\")");
    }
    if (!j.contains("keys")) return ctx.Error("a curve needs \"keys\"");
    keys = &j["keys"];
    keysScope.emplace(ctx, std::string("keys"));
  }
  if (!keys->is_array()) return ctx.Expected("a curve {\"keys\": [...]} or an array of keys", *keys);
  // Counted after the check for unknown fields, so a stray field is reported but does not by
  // itself stop the keys from being stored.
  const std::size_t errorsBefore = ctx.errors().size();
  std::vector<Keyframe> read(keys->size());
  for (std::size_t i = 0; i < keys->size(); ++i) {
    auto scope = ctx.Enter(i);
    ReadKey((*keys)[i], read[i], ctx);
    // Written as a negated "greater than" so that equal times and NaN fail as well: times 0, 1, 1
    // report the third key.
    if (i > 0 && !(read[i].time > read[i - 1].time)) {
      auto timeScope = ctx.Enter("time");
      ctx.Error("keys must be in increasing time order: this key at " + Json(read[i].time).dump() +
                " does not come after the previous key at " + Json(read[i - 1].time).dump());
    }
  }
  // A broken curve leaves the field as it was.
  if (ctx.errors().size() == errorsBefore) out = AnimationCurve(std::move(read));
}

// Writes the object form with all four fields, which ReadAnimationCurve accepts. A curve that came
// from a path is written out as keys, since the path is not kept.
Json Codec<AnimationCurve>::Write(const AnimationCurve& v, WriteContext&) {
  Json keys = Json::array();
  for (const Keyframe& k : v.keys())
    keys.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
  return Json{{"keys", keys}};
}

void RegisterAnimationCurveLoader() {
  Assets::RegisterLoader<AnimationCurve>(
      "animation curve",
      [](const std::filesystem::path&, const std::string& contentPath, LoadErrors& errors) -> std::shared_ptr<AnimationCurve> {
        std::optional<Json> document = Content::ReadJson(contentPath, errors);
        if (!document) return nullptr;
        ReadContext ctx(contentPath, errors);
        // A curve file holds the curve itself; a path here would only point on to another file.
        if (document->is_string()) {
          ctx.Expected("a curve {\"keys\": [...]}", *document);
          return nullptr;
        }
        // The list may already hold errors from earlier reads, so only growth counts as failure.
        // That includes unknown fields, which ReadAnimationCurve alone lets pass.
        const std::size_t before = errors.size();
        auto curve = std::make_shared<AnimationCurve>();
        ReadAnimationCurve(*document, *curve, ctx);
        return errors.size() == before ? curve : nullptr;
      });
}
