#pragma once
// AnimationCurve: a float keyed over time with Hermite tangents (a gear's torque over speed, a
// recoil kick over time). Before the first key it holds the first value, after the last the last.
// In a file a curve is {"keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...]}
// (tangents default to 0), a bare array of such keys, or the content path of a curve file.

#include <string>
#include <vector>

#include "platform/content/codec.h"

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key, value per second
  float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys must be in strictly increasing time order (the loader reports files that are not).
  explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// A flat curve from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float value);
  /// Eases in and out from (t0, v0) to (t1, v1) with flat ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  /// The value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  std::size_t length() const { return keys_.size(); }
  /// Inserts a key in time order; returns its index, or -1 when a key already sits at that time.
  int AddKey(const Keyframe& key);

 private:
  std::vector<Keyframe> keys_;
};

/// Reads a curve in any of the file forms above, reporting keys out of time order at their pointer.
void ReadAnimationCurve(const Json& j, AnimationCurve& out, ReadContext& ctx);

template <>
struct Codec<AnimationCurve> {
  static std::string TypeName() { return "animation curve"; }
  static void Read(const Json& j, AnimationCurve& out, ReadContext& ctx) { ReadAnimationCurve(j, out, ctx); }
  static Json Write(const AnimationCurve& v, WriteContext& ctx);
  static void Clone(const AnimationCurve& from, AnimationCurve& to, CloneContext&) { to = from; }
};

/// Registers the loader of curve files ("anim/recoil.curve.json").
void RegisterAnimationCurveLoader();
