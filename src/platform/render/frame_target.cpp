/*
 * Wraps one drawing destination, either the window or an owned framebuffer with a colour texture
 * and optional depth buffer. UseWindow and Resize switch between the two, releasing what the other
 * mode held, and Bind and Read then work the same for both because framebuffer name 0 is the
 * window's. The calls that touch GL need its context current.
 */
#include "platform/render/frame_target.h"

#include <epoxy/gl.h>

#include "platform/render/gl_setup.h"

#include <cstring>

FramePixels::Rgba FramePixels::At(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

FrameTarget::~FrameTarget() { Free(); }

void FrameTarget::Free() {
  // Names of 0 are skipped, so freeing a window or unused target makes no GL call.
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = 0;
  isWindow_ = false;
}

void FrameTarget::UseWindow(int width, int height) {
  if (!isWindow_) Free();
  isWindow_ = true;
  width_ = width;
  height_ = height;
}

bool FrameTarget::Resize(int width, int height, bool withDepth) {
  // A window target has no framebuffer name, so it gets past this test even at the same size and
  // is rebuilt as an offscreen one.
  if (framebuffer_ && width == width_ && height == height_ && withDepth == withDepth_) return true;
  Free();
  width_ = width;
  height_ = height;
  withDepth_ = withDepth;
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);

  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  SmoothClampedTexture();
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (withDepth) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Leaves no half-built target behind: the names and size return to 0, so the next Resize tries
  // again from scratch.
  if (!complete) Free();
  return complete;
}

void FrameTarget::Bind() const {
  // The viewport is set along with the framebuffer, since GL does not adjust it when targets of
  // different sizes are swapped.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

FramePixels FrameTarget::Read() const {
  FramePixels pixels;
  pixels.width = width_;
  pixels.height = height_;
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL reads from the bottom row up; pictures go from the top down.
  pixels.rgba.resize(bottomUp.size());
  // With a height of 3, picture row 0 comes from GL row 2 and row 2 from GL row 0.
  for (int y = 0; y < height_; ++y)
    std::memcpy(pixels.rgba.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(height_ - 1 - y) * row, row);
  return pixels;
}
