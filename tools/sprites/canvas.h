#pragma once
// A picture being painted: RGBA pixels, y down, painted with shapes given as signed distances
// (negative inside), so every edge is smoothed over one pixel.

#include <functional>
#include <string>
#include <vector>

namespace Sprites {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

/// Distance in pixels from (x, y) to a shape's edge; negative inside.
using Shape = std::function<float(float x, float y)>;

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  /// Blends `color` over the pixels the shape covers.
  void Paint(const Shape& shape, Rgba color);
  /// A vertical gradient from `top` to `bottom` over the whole picture.
  void Gradient(Rgba top, Rgba bottom);
  /// Keeps only what lies inside `shape` (the rounded outline of an icon).
  void Clip(const Shape& shape);

  /// Writes a PNG; "" or why it failed.
  std::string WritePng(const std::string& file) const;

 private:
  int width_, height_;
  std::vector<Rgba> pixels_;
};

// Shapes.
Shape Circle(float cx, float cy, float radius);
Shape RoundedBox(float cx, float cy, float halfWidth, float halfHeight, float radius);
/// A stroke from (ax, ay) to (bx, by), `thickness` wide, with round ends.
Shape Capsule(float ax, float ay, float bx, float by, float thickness);
/// A convex polygon, corners in order (either way round).
Shape Polygon(std::vector<std::pair<float, float>> corners);
/// Inside `a` but outside `b`.
Shape Minus(Shape a, Shape b);

}  // namespace Sprites
