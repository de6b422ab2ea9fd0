/*
 * Paints smooth-edged shapes onto an RGBA picture held as floats and saves it as a PNG. Paint and
 * Clip ask a shape for its distance at each pixel's centre and turn that into a coverage from 0 to
 * 1. Each paint blends over what is already there, so the order of calls decides what shows, and a
 * Clip affects only what was painted before it. Values are rounded to bytes only on writing, so
 * layers do not add up rounding errors.
 */
#include "sprites/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Sprites {

namespace {

// Colours are not premultiplied by alpha, hence the division by `out`. White of alpha 0.85 at
// coverage 0.5 over an opaque pixel gives a = 0.425 and out = 1, a mix of 42.5% white and 57.5% of
// what was below.
Rgba Over(Rgba below, Rgba above, float coverage) {
  const float a = std::clamp(above.a * coverage, 0.0f, 1.0f);
  const float out = a + below.a * (1 - a);
  // Both are fully transparent; dividing by `out` would give NaN.
  if (out <= 0) return {0, 0, 0, 0};
  auto mix = [&](float top, float bottom) { return (top * a + bottom * below.a * (1 - a)) / out; };
  return {mix(above.r, below.r), mix(above.g, below.g), mix(above.b, below.b), out};
}

// How much of the pixel centred on a point at distance d from the edge is inside.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), Rgba{0, 0, 0, 0}) {}

void Canvas::Paint(const Shape& shape, Rgba color) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const float c = Coverage(shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      if (c <= 0) continue;
      Rgba& p = pixels_[static_cast<std::size_t>(y * width_ + x)];
      p = Over(p, color, c);
    }
}

void Canvas::Gradient(Rgba top, Rgba bottom) {
  for (int y = 0; y < height_; ++y) {
    // Runs from 0 in the top row to 1 in the last; the max keeps a picture one row high from
    // dividing 0 by 0.
    const float t = static_cast<float>(y) / static_cast<float>(std::max(1, height_ - 1));
    const Rgba row{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                   top.a + (bottom.a - top.a) * t};
    for (int x = 0; x < width_; ++x) {
      Rgba& p = pixels_[static_cast<std::size_t>(y * width_ + x)];
      p = Over(p, row, 1);
    }
  }
}

// Scales alpha only, so a pixel right on the edge keeps half of its opacity.
void Canvas::Clip(const Shape& shape) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      pixels_[static_cast<std::size_t>(y * width_ + x)].a *=
          Coverage(shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

std::string Canvas::WritePng(const std::string& file) const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels_.size() * 4);
  for (const Rgba& p : pixels_) {
    bytes.push_back(Byte(p.r));
    bytes.push_back(Byte(p.g));
    bytes.push_back(Byte(p.b));
    bytes.push_back(Byte(p.a));
  }
  if (!stbi_write_png(file.c_str(), width_, height_, 4, bytes.data(), width_ * 4)) return "the PNG could not be written";
  return {};
}

Shape Circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

// Measures to a box smaller by `radius` on each side, then grows it back, which rounds the
// corners. With half sizes 10 and radius 2, a point 13 right of the centre has qx = 5 and qy = -8,
// so its distance is 5 - 2 = 3.
Shape RoundedBox(float cx, float cy, float halfWidth, float halfHeight, float radius) {
  return [=](float x, float y) {
    const float qx = std::abs(x - cx) - halfWidth + radius;
    const float qy = std::abs(y - cy) - halfHeight + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Shape Capsule(float ax, float ay, float bx, float by, float thickness) {
  return [=](float x, float y) {
    const float dx = bx - ax, dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    // The nearest point of the segment, held between its ends; when both ends are the same point,
    // the shape is a circle.
    const float t = length2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) - thickness * 0.5f;
  };
}

Shape Polygon(std::vector<std::pair<float, float>> corners) {
  // Signed area tells which way round the corners go, so inside is negative either way.
  float area = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto& [x0, y0] = corners[i];
    const auto& [x1, y1] = corners[(i + 1) % corners.size()];
    area += x0 * y1 - x1 * y0;
  }
  const float side = area >= 0 ? 1.0f : -1.0f;
  return [corners = std::move(corners), side](float x, float y) {
    float distance = -1e9f;
    // The largest of the edge distances counts: a point is inside only when it is behind every
    // edge, which holds for convex shapes alone.
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const auto& [x0, y0] = corners[i];
      const auto& [x1, y1] = corners[(i + 1) % corners.size()];
      const float ex = x1 - x0, ey = y1 - y0;
      const float length = std::hypot(ex, ey);
      // A corner given twice makes an edge without direction, and its length would be a division
      // by zero.
      if (length <= 0) continue;
      // Distance to the edge's line, positive outside.
      distance = std::max(distance, side * ((x - x0) * ey - (y - y0) * ex) / length);
    }
    return distance;
  };
}

// Negating `b` turns it inside out. For a circle of 24 minus one of 14, a point 19 from the centre
// gives max(-5, -5), inside the ring; the centre gives max(-24, 14), outside.
Shape Minus(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

}  // namespace Sprites
