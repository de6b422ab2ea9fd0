#pragma once
// The pictures particles are drawn with, made here rather than loaded: one layer of a texture
// array per ParticleSprite, plus a solid layer that line ribbons use. Each texel holds two
// bytes: how bright the colour shows there and how much it covers (alpha). Every picture fades
// to nothing before its border, so filtered and smaller copies never bleed a hard edge.

#include <cstdint>
#include <vector>

#include "platform/fx/particle_modules.h"

inline constexpr int kSpriteSize = 64;
inline constexpr int kSolidSpriteLayer = 0;
inline constexpr int kSpriteLayers = 6;

constexpr int SpriteLayer(ParticleSprite sprite) { return 1 + static_cast<int>(sprite); }

/// The texels of one layer, `size` x `size`, row by row from v = 0, two bytes each (brightness,
/// coverage).
std::vector<std::uint8_t> SpritePixels(int layer, int size = kSpriteSize);
