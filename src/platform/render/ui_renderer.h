#pragma once
// Draws the UI overlay with Dear ImGui draw lists over the frame: images (plain, sprites,
// filled), texts, slider bars, minimap blips, the ad banner and the rewarded-video overlay,
// stretched from the 1280x720 reference canvas onto the target. Controls that are pressed are
// drawn darker, controls that take no presses greyed out.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/sprite_textures.h"
#include "platform/render/window.h"

struct ImGuiContext;
class UiFonts;
struct UiOverlay;

class UiRenderer {
 public:
  /// Needs a current OpenGL context; nullptr with a reason when ImGui's OpenGL backend cannot start.
  static std::unique_ptr<UiRenderer> Create(const std::filesystem::path& defaultFace, std::string& error);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws into the bound framebuffer, `size` pixels.
  void Draw(const UiOverlay& overlay, PixelSize size);
  /// Draw calls of the last Draw.
  int drawCalls() const { return drawCalls_; }
  /// Thread CPU milliseconds the last Draw spent building its draw lists (not drawing them).
  double prepareMs() const { return prepareMs_; }

 private:
  UiRenderer() = default;

  ImGuiContext* context_ = nullptr;
  std::unique_ptr<UiFonts> fonts_;
  SpriteTextures sprites_;
  int drawCalls_ = 0;
  double prepareMs_ = 0;
};
