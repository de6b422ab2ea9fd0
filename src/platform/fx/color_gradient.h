#pragma once
// ColorGradient: a colour (with alpha) keyed over 0..1, blended in straight lines between keys;
// before the first key it holds the first colour, after the last the last. A gradient without
// keys is white. In a file, keys in increasing time order:
//   [{"time": 0, "color": [1, 0.95, 0.7, 1]}, {"time": 0.4, "color": [1, 0.45, 0.1, 0.8]},
//    {"time": 1, "color": [0.1, 0.1, 0.1, 0]}]

#include <string>
#include <vector>

#include "platform/content/codec.h"
#include "platform/math/types.h"

struct ColorKey {
  float time = 0;  // 0..1
  Color color = Color::white();
};

class ColorGradient {
 public:
  ColorGradient() = default;
  /// Keys in strictly increasing time order within 0..1 (the loader reports files that are not).
  explicit ColorGradient(std::vector<ColorKey> keys) : keys_(std::move(keys)) {}

  Color Evaluate(float time) const;
  const std::vector<ColorKey>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<ColorKey> keys_;
};

template <>
struct Codec<ColorGradient> {
  static std::string TypeName() { return "colour gradient [{time, color}, ...]"; }
  static void Read(const Json& j, ColorGradient& out, ReadContext& ctx);
  static Json Write(const ColorGradient& v, WriteContext& ctx);
  static void Clone(const ColorGradient& from, ColorGradient& to, CloneContext&) { to = from; }
};
