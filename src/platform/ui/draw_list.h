#pragma once
// What the renderer draws of the UI each frame: one item per visible image, text and slider,
// in draw order (first item at the bottom), with its screen rectangle in reference pixels and
// its colour already multiplied by its groups' alpha and by the state tint of the control it
// belongs to (see ui_tree.h). Items that would be fully transparent are left out.

#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/math/types.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_tree.h"

struct UiDrawItem {
  enum class Kind { Image, Text, Slider };
  Kind kind = Kind::Image;
  const GameObject* object = nullptr;
  UiRect rect;
  Color color;
  int sortingOrder = 0;
  /// Screen (reference) pixels per canvas unit, for sizing text with its canvas.
  Vector2 canvasScale{1.0f};

  // Image
  Asset<const Sprite> sprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  /// Image: the filled part; Slider: the value's place in the range. 0..1.
  float fillAmount = 1.0f;

  // Text
  std::string text;
  int fontSize = 14;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  Asset<const Font> font;

  // Slider: the filled part of the bar (the bar behind it is an Image on the same object)
  Color fillColor;
  SliderDirection direction = SliderDirection::LeftToRight;
};

/// The draw items of `elements` (from CollectUiElements), bottom first.
std::vector<UiDrawItem> BuildDrawList(const std::vector<UiElement>& elements);
