#pragma once
// A PNG the game wrote (a screenshot), read back for window tests to look at its pixels.

#include <stb_image.h>

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

struct Png {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  /// Red, green and blue of the pixel at (x, y), origin top left.
  std::array<int, 3> At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

/// The picture, or nothing when the file is missing or not an image.
inline std::optional<Png> ReadPng(const std::filesystem::path& file) {
  Png png;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &png.width, &png.height, &channels, 4);
  if (!data) return std::nullopt;
  png.rgba.assign(data, data + static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height) * 4);
  stbi_image_free(data);
  return png;
}
