/*
 * Turns clip JSON into an AnimationClip and samples its bone tracks at a given time. The loader
 * reads the document and passes it to ParseAnimationClip, which reads tracks, keys and events and
 * then checks them against the clip's length. Problems are collected in the shared error list
 * rather than stopping at the first, and a clip that added even one error is dropped. Sampling
 * relies on what parsing enforces: key times rise strictly, so a binary search finds the two keys
 * to blend.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/anim/rotation_blend.h"
#include "platform/content/asset.h"
#include "platform/content/codec.h"
#include "platform/content/content_folder.h"
#include "platform/math/conventions.h"

namespace {

// Index of the first key later than the time, so the segment runs from the key before it. With
// keys at 0, 1 and 2, time 1 gives 2, time -0.5 gives 0 (before the first key) and time 2 gives 3,
// the size (at or past the last key).
template <class Key>
std::size_t SegmentEnd(const std::vector<Key>& keys, float time) {
  auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return static_cast<std::size_t>(after - keys.begin());
}

// Fraction of the way from a to b: keys at 1 and 3 with time 1.5 give 0.25. A span of 0 gives 1,
// the later key, instead of dividing by zero.
template <class Key>
float SegmentFactor(const Key& a, const Key& b, float time) {
  const float span = b.time - a.time;
  return span > 0 ? (time - a.time) / span : 1.0f;
}

// Reads [{"time": t, "value": [...]}, ...] in increasing time order within [0, length cap].
template <class Value, class Key>
void ReadKeys(const Json& j, std::vector<Key>& out, ReadContext& ctx, const char* valueHint) {
  if (!j.is_array()) return ctx.Expected("an array of keys {\"time\": ..., \"value\": " + std::string(valueHint) + "}", j);
  // Sized up front so that each key keeps its file index; an entry skipped below stays at its
  // defaults, and its error rejects the clip.
  out.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto scope = ctx.Enter(i);
    const Json& key = j[i];
    if (!key.is_object() || !key.contains("time") || !key.contains("value")) {
      ctx.Expected("a key {\"time\": ..., \"value\": " + std::string(valueHint) + "}", key);
      continue;
    }
    for (const auto& [name, value] : key.items()) {
      if (name == "time" || name == "value") continue;
      auto fieldScope = ctx.Enter(name);
      ctx.Error("unknown key field " + Json(name).dump() + " (a key has time and value)");
    }
    {
      auto timeScope = ctx.Enter("time");
      double t = 0;
      if (ReadNumber(key["time"], t, ctx, false, 0.0, 1e6)) out[i].time = static_cast<float>(t);
      // Compared after narrowing to float, so two times that round to the same float are rejected
      // as well. Equal times would leave a segment without a span, and falling ones would break
      // the binary search in SegmentEnd.
      if (i > 0 && !(out[i].time > out[i - 1].time))
        ctx.Error("keys must be in increasing time order: " + Json(out[i].time).dump() +
                  " does not come after " + Json(out[i - 1].time).dump());
    }
    auto valueScope = ctx.Enter("value");
    // Value picks the conversion: for rotations the codec turns the three Euler degrees into a
    // quaternion here, so sampling never deals with angles.
    Value v{};
    Codec<Value>::Read(key["value"], v, ctx);
    out[i].value = v;
  }
}

void ReadTrack(const Json& j, BoneTrack& track, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Expected("a track {\"path\": ..., \"rotation\": [...], \"position\": [...]}", j);
  for (const auto& [name, value] : j.items()) {
    auto scope = ctx.Enter(name);
    if (name == "path") Codec<std::string>::Read(value, track.path, ctx);
    else if (name == "position") ReadKeys<Vector3>(value, track.positions, ctx, "[x, y, z]");
    else if (name == "rotation") ReadKeys<Quaternion>(value, track.rotations, ctx, "[x, y, z] degrees");
    else ctx.Error("unknown track field " + Json(name).dump() + " (a track has path, position and rotation)");
  }
  // An absent path would otherwise look like "", which is a valid path meaning the animator's own
  // object.
  if (!j.contains("path")) ctx.Error("a track needs a \"path\" (\"\" for the animator's own object)");
}

void ReadEvent(const Json& j, AnimationEvent& event, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Expected("an event {\"time\": ..., \"function\": ...}", j);
  for (const auto& [name, value] : j.items()) {
    auto scope = ctx.Enter(name);
    if (name == "time") {
      Codec<float>::Read(value, event.time, ctx);
    } else if (name == "function") {
      Codec<std::string>::Read(value, event.function, ctx);
      // Only a real string is tested for being empty, so a value of the wrong type is not also
      // reported as a missing name.
      if (value.is_string() && event.function.empty()) ctx.Error("an event needs a method name");
    } else if (name == "arg") {
      // The order of the tests matters: an integer also counts as a number, so it is tested first.
      // 2 becomes an int and 2.5 a float.
      if (value.is_boolean()) event.argument = value.get<bool>();
      else if (value.is_number_integer()) event.argument = value.get<int>();
      else if (value.is_number()) event.argument = value.get<float>();
      else if (value.is_string()) event.argument = value.get<std::string>();
      else ctx.Expected("a number, a bool or a string", value);
    } else {
      ctx.Error("unknown event field " + Json(name).dump() + " (an event has time, function and arg)");
    }
  }
  if (!j.contains("function")) ctx.Error("an event needs a \"function\"");
}

}  // namespace

// An empty track gives the origin, the same as a key placed there, so a caller that must leave the
// position alone has to test positions itself.
Vector3 BoneTrack::SamplePosition(float time) const {
  if (positions.empty()) return Vector3(0.0f);
  const std::size_t end = SegmentEnd(positions, time);
  if (end == 0) return positions.front().value;
  if (end == positions.size()) return positions.back().value;
  const PositionKey& a = positions[end - 1];
  const PositionKey& b = positions[end];
  return Math::LerpUnclamped(a.value, b.value, SegmentFactor(a, b, time));
}

// Follows the same segment rules as SamplePosition but blends through BlendRotation; an empty
// track gives the identity.
Quaternion BoneTrack::SampleRotation(float time) const {
  if (rotations.empty()) return Quat::identity;
  const std::size_t end = SegmentEnd(rotations, time);
  if (end == 0) return rotations.front().value;
  if (end == rotations.size()) return rotations.back().value;
  const RotationKey& a = rotations[end - 1];
  const RotationKey& b = rotations[end];
  return BlendRotation(a.value, b.value, SegmentFactor(a, b, time));
}

// Parsing rejects repeated paths, so a parsed clip has at most one match. The pointer goes into
// the tracks vector and dies when that vector is resized or destroyed.
const BoneTrack* AnimationClip::rootTrack() const {
  for (const BoneTrack& t : tracks)
    if (t.path.empty()) return &t;
  return nullptr;
}

std::shared_ptr<AnimationClip> ParseAnimationClip(const Json& j, const std::string& file, const std::string& pointer,
                                                  LoadErrors& errors) {
  // The list may already hold errors from other files, so success is judged by whether it grew
  // during this call.
  const std::size_t before = errors.size();
  ReadContext ctx(file, errors);
  auto fileScope = ctx.EnterFile(file, pointer);
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::filesystem::path(file).filename().string();
  // Cuts at the first dot, not the last: "anim/walk.clip.json" becomes "walk". A name without a
  // dot is kept whole.
  clip->name = clip->name.substr(0, clip->name.find('.'));
  if (!j.is_object()) {
    ctx.Expected("a clip {\"length\": ..., \"tracks\": [...]}", j);
    return nullptr;
  }
  bool lengthGiven = false;
  for (const auto& [name, value] : j.items()) {
    auto scope = ctx.Enter(name);
    if (name == "length") {
      double length = 0;
      if (ReadNumber(value, length, ctx, false, 0.0, 1e6)) clip->length = static_cast<float>(length);
      // Set even when the number was rejected, so a bad length is not replaced by the last key's
      // time.
      lengthGiven = true;
    } else if (name == "loop") {
      Codec<bool>::Read(value, clip->loop, ctx);
    } else if (name == "tracks") {
      if (!value.is_array()) {
        ctx.Expected("an array of tracks", value);
        continue;
      }
      clip->tracks.resize(value.size());
      std::set<std::string> paths;
      for (std::size_t i = 0; i < value.size(); ++i) {
        auto trackScope = ctx.Enter(i);
        ReadTrack(value[i], clip->tracks[i], ctx);
        const std::string& path = clip->tracks[i].path;
        // Tracks without a path are left out here; their empty default would otherwise be reported
        // as a second root track.
        if (value[i].is_object() && value[i].contains("path") && !paths.insert(path).second)
          ctx.Error("two tracks animate " + Json(path).dump() + " (merge them into one)");
      }
    } else if (name == "events") {
      if (!value.is_array()) {
        ctx.Expected("an array of events", value);
        continue;
      }
      clip->events.resize(value.size());
      for (std::size_t i = 0; i < value.size(); ++i) {
        auto eventScope = ctx.Enter(i);
        ReadEvent(value[i], clip->events[i], ctx);
      }
    } else {
      ctx.Error("unknown clip field " + Json(name).dump() + " (a clip has length, loop, tracks and events)");
    }
  }
  // Keys and events must fall inside the clip.
  float lastKey = 0;
  // Keys are in time order, so the last one of each list is its latest.
  for (const BoneTrack& t : clip->tracks) {
    if (!t.positions.empty()) lastKey = std::max(lastKey, t.positions.back().time);
    if (!t.rotations.empty()) lastKey = std::max(lastKey, t.rotations.back().time);
  }
  if (!lengthGiven) {
    clip->length = lastKey;
  } else if (lastKey > clip->length + 1e-5f) {
    // The small tolerance lets a key at the very end pass despite float rounding.
    auto scope = ctx.Enter("length");
    ctx.Error("the clip is " + Json(clip->length).dump() + " s long but has a key at " + Json(lastKey).dump() + " s");
  }
  // Checked after all fields are read, because the length may come from the tracks. Events do not
  // extend it: with no length given and a last key at 1.2, an event at 1.5 is an error.
  for (std::size_t i = 0; i < clip->events.size(); ++i) {
    const float t = clip->events[i].time;
    if (t < 0 || t > clip->length + 1e-5f) {
      auto scope = ctx.Enter("events");
      auto eventScope = ctx.Enter(i);
      auto timeScope = ctx.Enter("time");
      ctx.Error("the event at " + Json(t).dump() + " s lies outside the clip (0 to " + Json(clip->length).dump() + " s)");
    }
  }
  // Sorted after the range check so that errors name the index in the file. The stable sort keeps
  // events at the same time in file order.
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return errors.size() == before ? clip : nullptr;
}

void RegisterAnimationClipLoader() {
  Assets::RegisterLoader<AnimationClip>(
      "animation clip",
      [](const std::filesystem::path&, const std::string& contentPath, LoadErrors& errors) -> std::shared_ptr<AnimationClip> {
        std::optional<Json> document = Content::ReadJson(contentPath, errors);
        if (!document) return nullptr;
        return ParseAnimationClip(*document, contentPath, "", errors);
      });
}
