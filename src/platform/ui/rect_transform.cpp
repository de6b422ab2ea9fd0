#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

void RectTransform::Describe(Fields<RectTransform>& f) {
  f.Field("anchorMin", &RectTransform::anchorMin).Help("fraction of the parent's rectangle, 0..1 per axis");
  f.Field("anchorMax", &RectTransform::anchorMax).Help("fraction of the parent's rectangle, 0..1 per axis");
  f.Field("pivot", &RectTransform::pivot).Help("fraction of the own rectangle that anchoredPosition places");
  f.Field("anchoredPosition", &RectTransform::anchoredPosition).Unit("reference px");
  f.Field("sizeDelta", &RectTransform::sizeDelta).Unit("reference px");
}

namespace {
struct Anchoring {
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};
// What an element without a RectTransform uses: it fills its parent.
constexpr Anchoring kFillParent{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}  // namespace

LayoutFrame ChildFrame(const LayoutFrame& parent, const GameObject& object) {
  const RectTransform* own = object.GetComponent<RectTransform>();
  const Anchoring rt = own ? Anchoring{own->anchorMin, own->anchorMax, own->pivot, own->anchoredPosition, own->sizeDelta}
                           : kFillParent;
  const UiRect& p = parent.local;

  // The anchor box inside the parent, then the pivot placed relative to it.
  const Vector2 anchorLow = p.min + rt.anchorMin * p.size;
  const Vector2 anchorHigh = p.min + rt.anchorMax * p.size;
  const Vector2 size = glm::max(anchorHigh - anchorLow + rt.sizeDelta, Vector2{0.0f});
  const Vector2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * rt.pivot + rt.anchoredPosition;

  LayoutFrame frame;
  frame.local = UiRect{pivotPoint - size * rt.pivot, size};
  // The object's scale acts about its pivot: screen = parentMap(pivot + s * (x - pivot)).
  const Vector3 scale3 = object.transform()->localScale();
  const Vector2 s{scale3.x, scale3.y};
  frame.scale = parent.scale * s;
  frame.offset = parent.offset + parent.scale * (pivotPoint - s * pivotPoint);
  return frame;
}

LayoutFrame FrameOf(const GameObject& object) {
  // The chain from the element up to the scene root, and the top-most canvas in it.
  std::vector<const GameObject*> chain;
  std::size_t topCanvas = 0;
  bool underCanvas = false;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) {
      topCanvas = chain.size();
      underCanvas = true;
    }
    chain.push_back(o);
  }
  // A canvas fills the screen; with no canvas the scene root is laid out like a child.
  LayoutFrame frame = underCanvas ? chain[topCanvas]->GetComponent<Canvas>()->frame() : CanvasFrame();
  for (std::size_t i = underCanvas ? topCanvas : chain.size(); i-- > 0;) frame = ChildFrame(frame, *chain[i]);
  return frame;
}

UiRect ScreenRectOf(const GameObject& object) { return FrameOf(object).screen(); }
