#pragma once
// Image: a sprite (or a plain colour when it has none) drawn in its rectangle. A filled image
// shows only a part of itself, fillAmount of it (0..1), cut horizontally, vertically or as a
// pie from the chosen origin; progress bars and cool-down rings use it.

#include "platform/content/asset.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  /// Empty: a rectangle of the image's colour.
  Asset<const Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Where the fill starts: 0 left/bottom, 1 right/top for the straight fills; for the pie
  /// fills the corner or edge counted from the bottom (0) round anticlockwise.
  int fillOrigin = 0;
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1 (a NaN counts as 0).
  void SetFillAmount(float amount);

  static void Describe(Fields<Image>& f);

 private:
  float fillAmount_ = 1.0f;
};
