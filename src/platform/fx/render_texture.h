#pragma once
// RenderTexture: a picture a camera draws into instead of the screen (a mirror, a minimap), as
// an asset ("textures/minimap.rt.json": {"width": 512, "height": 512}) or made at run time.
// Discard() asks the renderer to drop the contents: it counts the requests, and the renderer
// clears the texture before its next use whenever the count has moved.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/load_error.h"

class RenderTexture {
 public:
  /// Sizes in pixels, 1..8192 (clamped).
  RenderTexture(int width, int height, int depthBits = 24);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Bits of depth buffer: 0, 16 or 24.
  int depthBits() const { return depth_; }

  /// The contents are no longer needed: the next user starts from a cleared texture.
  void Discard() { ++discards_; }
  /// Discard requests so far.
  std::uint32_t discardCount() const { return discards_; }

  /// Reads {"width": w, "height": h, "depth": 0|16|24} (depth optional, 24); errors name the file and key.
  static std::shared_ptr<RenderTexture> Load(const std::filesystem::path& file, const std::string& contentPath,
                                             LoadErrors& errors);

 private:
  int width_;
  int height_;
  int depth_;
  std::uint32_t discards_ = 0;
};
