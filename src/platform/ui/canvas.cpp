/*
 * Works out how large a canvas is in its own units and how those units map to the 1280x720
 * reference space. One screen aspect is shared by all canvases, and frame() reads it on each call,
 * so a new aspect takes effect at the next call. Canvases join a shared list when enabled, and
 * Enabled() filters that list.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/enabled_list.h"
#include "platform/ui/reference_canvas.h"

namespace {
constexpr float kReferenceAspect = ReferenceCanvas::kWidth / ReferenceCanvas::kHeight;
float screenAspect_ = kReferenceAspect;
}  // namespace

// Leaves here as well as in OnDisable, so the list keeps no pointer to a destroyed canvas.
Canvas::~Canvas() { EnabledList<Canvas>::Leave(this); }

void Canvas::OnEnable() { EnabledList<Canvas>::Join(this); }

void Canvas::OnDisable() { EnabledList<Canvas>::Leave(this); }

void Canvas::SetScreenAspect(float widthOverHeight) {
  // The aspect is a divisor in frame(), so zero, negative, infinite and NaN values are replaced
  // here.
  screenAspect_ = std::isfinite(widthOverHeight) && widthOverHeight > 0 ? widthOverHeight : kReferenceAspect;
}

float Canvas::screenAspect() { return screenAspect_; }

LayoutFrame Canvas::frame() const {
  // Matching the height keeps 720 units up the window and lets the width follow its shape;
  // matching the width the other way round. The smaller factor is the one that keeps more units.
  const Vector2 heightMatched{ReferenceCanvas::kHeight * screenAspect_, ReferenceCanvas::kHeight};
  const Vector2 widthMatched{ReferenceCanvas::kWidth, ReferenceCanvas::kWidth / screenAspect_};
  Vector2 units = heightMatched;
  if (scaling == CanvasScaling::MatchWidth || (scaling == CanvasScaling::MatchSmaller && screenAspect_ < kReferenceAspect))
    units = widthMatched;
  // The two factors differ when the window is not 16:9. At aspect 2, MatchSmaller gives 1440x720
  // units and factors of about 0.889 and 1.
  const Vector2 toScreen = Vector2{ReferenceCanvas::kWidth, ReferenceCanvas::kHeight} / units;
  return LayoutFrame{UiRect{Vector2{0.0f}, units}, toScreen, Vector2{0.0f}};
}

std::vector<Canvas*> Canvas::Enabled() {
  std::vector<Canvas*> out;
  for (Canvas* c : EnabledList<Canvas>::All())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

void Canvas::Describe(Fields<Canvas>& f) {
  f.Field("sortingOrder", &Canvas::sortingOrder).Help("higher draws on top and takes pointers first");
  f.Field("scaling", &Canvas::scaling)
      .Help("one factor for the window: match its width, its height, or the smaller (the whole layout fits)");
}
