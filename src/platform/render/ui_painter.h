#pragma once
// Puts UI shapes into one ImGui draw list, in window pixels stretched from the reference canvas.

#include <filesystem>
#include <string_view>

#include "platform/math/types.h"
#include "platform/render/window.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

struct ImDrawList;
struct MinimapView;
struct UiDrawItem;
struct BannerView;
struct RewardedVideoOverlay;
class SpriteTextures;
class UiFonts;

class UiPainter {
 public:
  UiPainter(ImDrawList& list, PixelSize target, const UiFonts& fonts, SpriteTextures& sprites);

  void Item(const UiDrawItem& item);
  void Minimap(const MinimapView& minimap);
  void Banner(const BannerView& banner);
  void RewardedVideo(float secondsLeft);

 private:
  Vector2 ToPixels(Vector2 reference) const;
  void Image(const UiDrawItem& item);
  void Slider(const UiDrawItem& item);
  void Rect(const UiRect& rect, const Color& color);
  /// `fontSize` in screen (reference) pixels, as tall as the reference canvas counts them.
  void Text(std::string_view text, const UiRect& rect, TextAnchor alignment, float fontSize, const Color& color,
            const std::filesystem::path& fontFile = {});

  ImDrawList& list_;
  PixelSize target_;
  Vector2 scale_;  // pixels per reference pixel
  const UiFonts& fonts_;
  SpriteTextures& sprites_;
};
