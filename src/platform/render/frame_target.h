#pragma once
// A picture to draw into: off screen, a colour texture (RGBA8) and a depth buffer behind one
// framebuffer, or the window's own framebuffer. A frame for a hidden window is drawn off screen
// (so tests read it back the same way whether the window shows or not), and each render texture
// has its own.

#include <cstdint>
#include <vector>

struct FramePixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, top row first

  /// The pixel at (x, y) from the top left, as 0..255 channels.
  struct Rgba {
    int r, g, b, a;
  };
  Rgba At(int x, int y) const;
};

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  /// Makes the buffers this size (kept when already so); false when the driver refuses them.
  bool Resize(int width, int height, bool withDepth = true);
  /// Stands for the window's framebuffer, this size, instead of buffers of its own.
  void UseWindow(int width, int height);
  /// Binds it for drawing with a viewport over all of it.
  void Bind() const;
  /// Reads the colour buffer back (the window's back buffer, before it is swapped).
  FramePixels Read() const;

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t framebuffer() const { return framebuffer_; }

 private:
  void Free();

  std::uint32_t framebuffer_ = 0;
  std::uint32_t color_ = 0;
  std::uint32_t depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool withDepth_ = true;
  bool isWindow_ = false;
};
