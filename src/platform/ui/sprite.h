#pragma once
// Sprite: a picture for the UI, loaded from a PNG (or JPEG) content path into RGBA8 pixels,
// rows from the top. Shared and immutable once loaded.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/load_error.h"

struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
};

/// Decodes an image file; nullptr with an error naming `contentPath` when it is not a readable image.
std::shared_ptr<Sprite> LoadSprite(const std::filesystem::path& file, const std::string& contentPath,
                                   LoadErrors& errors);
/// Registers LoadSprite as the loader of Sprite assets.
void RegisterSpriteLoader();
