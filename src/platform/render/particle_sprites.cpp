/*
 * Computes each particle picture texel by texel from formulas, with no stored image. SpritePixels
 * walks the grid, Shade picks the layer's formula, and Byte packs the result. Smoke gets its lumps
 * from layered noise built on a fixed hash, so the same layer and size give the same picture.
 */
#include "platform/render/particle_sprites.h"

#include <algorithm>
#include <cmath>

namespace {

struct Texel {
  float brightness = 1;
  float coverage = 0;
};

// Eases from 0 at edge0 to 1 at edge1 with no slope at either end. The edges must differ, or it
// divides by zero.
float Smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A fixed hash, not the game's random generator: the pictures are the same in every run and
// making them draws nothing from the game's sequence.
float Lattice(int x, int y) {
  // Unsigned arithmetic lets negative coordinates and overflow wrap in a defined way.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Blends the four lattice corners around the point. Neighbouring cells share corners, so no seam
// shows. Floor, unlike a cast, keeps this right below zero: -0.25 lies in cell -1 at 0.75.
float ValueNoise(float x, float y) {
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = Smoothstep(0, 1, x - static_cast<float>(x0));
  const float fy = Smoothstep(0, 1, y - static_cast<float>(y0));
  const float top = std::lerp(Lattice(x0, y0), Lattice(x0 + 1, y0), fx);
  const float bottom = std::lerp(Lattice(x0, y0 + 1), Lattice(x0 + 1, y0 + 1), fx);
  return std::lerp(top, bottom, fy);
}

// Three octaves, 0..1.
float Clouds(float x, float y) {
  // The weights 4, 2 and 1 add up to 7, hence the division.
  return (ValueNoise(x * 3 + 11, y * 3 + 7) * 4 + ValueNoise(x * 6 + 3, y * 6 + 19) * 2 + ValueNoise(x * 12, y * 12)) / 7;
}

// A ray from the middle along angle `degrees`, `width` across and fading out by `length`.
float StarRay(float x, float y, float degrees, float width, float length) {
  const float a = degrees * 3.14159265f / 180.0f;
  const float along = x * std::cos(a) + y * std::sin(a);
  const float across = -x * std::sin(a) + y * std::cos(a);
  // A ray covers one side of the middle only, so a full cross takes four angles.
  if (along <= 0) return 0;
  const float reach = std::max(1.0f - along / length, 0.0f);
  return std::exp(-(across * across) / (width * width)) * reach * std::sqrt(reach);
}

// (x, y) in -1..1 across the picture, v in 0..1 along it.
Texel Shade(int layer, float x, float y, float v) {
  const float r = std::sqrt(x * x + y * y);
  switch (layer) {
    case SpriteLayer(ParticleSprite::Disc):
      return {1, 1 - Smoothstep(0.6f, 1.0f, r)};
    case SpriteLayer(ParticleSprite::Soft): {
      const float t = std::clamp(1 - r * r, 0.0f, 1.0f);
      return {1, t * t};
    }
    case SpriteLayer(ParticleSprite::Star): {
      const float core = std::exp(-r * r * 14);
      const float halo = 0.3f * std::exp(-r * r * 4);
      float rays = 0;
      // The strongest ray wins instead of the sum, so rays don't pile up where they meet.
      for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) rays = std::max(rays, StarRay(x, y, a, 0.09f, 0.98f));
      for (float a : {45.0f, 135.0f, 225.0f, 315.0f}) rays = std::max(rays, 0.7f * StarRay(x, y, a, 0.06f, 0.6f));
      // Core and halo alone reach 1.3 in the middle, hence the clamp. The last factor brings
      // coverage to zero from radius 1 outwards, corners included.
      return {1, std::clamp(core + halo + rays, 0.0f, 1.0f) * (1 - Smoothstep(0.92f, 1.0f, r))};
    }
    case SpriteLayer(ParticleSprite::Smoke): {
      const float lumps = Clouds(x, y);
      // Noise shifts the radius by up to 0.25 either way, giving a ragged outline. At r = 1 it may
      // come out as 0.75, which still has body, so the edge factor is needed to close the picture.
      const float reach = r + (lumps - 0.5f) * 0.5f;
      const float body = std::pow(std::clamp(1 - reach * reach, 0.0f, 1.0f), 1.5f);
      const float edge = 1 - Smoothstep(0.8f, 1.0f, r);
      // Lit a little from above, so a puff has a top and a bottom.
      const float light = std::clamp(0.72f + 0.18f * y + 0.25f * (Clouds(x + 0.37f, y - 0.21f) - 0.5f), 0.0f, 1.0f);
      return {light, body * edge * (0.7f + 0.3f * lumps)};
    }
    case SpriteLayer(ParticleSprite::Spark): {
      const float across = std::exp(-(x * x) / 0.09f) * (1 - Smoothstep(0.85f, 1.0f, std::abs(x)));
      // Coverage climbs slowly up to v = 0.8 and drops quickly after 0.88, so the spark has a long
      // tail and its head near v = 1.
      const float along = Smoothstep(0.0f, 0.8f, v) * (1 - Smoothstep(0.88f, 0.985f, v));
      return {1, across * along};
    }
    // The solid layer ends up here, as SpriteLayer numbers the sprites from 1.
    default:
      return {1, 1};
  }
}

std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::vector<std::uint8_t> SpritePixels(int layer, int size) {
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 2);
  std::size_t at = 0;
  for (int row = 0; row < size; ++row) {
    // Sampling at texel centres keeps the picture symmetric: with size 4, v is 0.125, 0.375, 0.625
    // and 0.875.
    const float v = (static_cast<float>(row) + 0.5f) / static_cast<float>(size);
    for (int column = 0; column < size; ++column) {
      const float u = (static_cast<float>(column) + 0.5f) / static_cast<float>(size);
      const Texel t = Shade(layer, u * 2 - 1, v * 2 - 1, v);
      texels[at++] = Byte(t.brightness);
      texels[at++] = Byte(t.coverage);
    }
  }
  return texels;
}
