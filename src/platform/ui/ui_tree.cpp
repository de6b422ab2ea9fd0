/*
 * Flattens the canvases' object trees into one list in draw order, then searches it backwards for
 * the top-most element under a point. Root canvases are sorted first, and each is walked from its
 * root object down. Layout frame, group state and tint are passed from parent to child by value or
 * const reference, so one sibling's state does not leak into the next.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/math/conventions.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace {

bool HasCanvasAbove(const GameObject& object) {
  // The search starts at the parent, so a canvas does not count itself, and a disabled canvas
  // above counts too.
  for (const GameObject* o = object.parent(); o; o = o->parent())
    if (o->GetComponent<Canvas>()) return true;
  return false;
}

bool CatchesPointers(const GameObject& object) {
  for (const Graphic* g : object.GetComponents<Graphic>())
    if (g->isActiveAndEnabled() && g->raycastTarget) return true;
  for (const Selectable* s : object.GetComponents<Selectable>())
    if (s->isActiveAndEnabled()) return true;
  return false;
}

// What a canvas hands down to every element under it.
struct CanvasInfo {
  Vector2 scale;
  int sortingOrder;
};

// The tint of the control on `object` (if any) in its present state, on top of what came down.
Color TintUnder(const GameObject& object, const GroupState& groups, const Color& inherited) {
  const Selectable* control = object.GetComponent<Selectable>();
  if (!control) return inherited;
  // Disabled is tested before pressed, so a control that is both shows only its disabled tint.
  if (!control->IsInteractable(groups)) return Math::Multiply(inherited, control->disabledTint);
  if (control->pressed()) return Math::Multiply(inherited, control->pressedTint);
  return inherited;
}

void Walk(GameObject& object, const LayoutFrame& frame, const GroupState& groups, const Color& inheritedTint,
          const CanvasInfo& canvas, std::vector<UiElement>& out) {
  const Color tint = TintUnder(object, groups, inheritedTint);
  // The parent is added before its children, which places them above it for drawing and
  // hit-testing.
  out.push_back(UiElement{&object, frame.screen(), groups, tint, canvas.scale, canvas.sortingOrder,
                          CatchesPointers(object)});
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    GameObject& child = *object.child(i);
    // Skipping a child here drops its whole subtree, as does the disabled canvas below.
    if (!child.activeInHierarchy()) continue;
    if (const Canvas* nested = child.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
    // The canvas values pass down unchanged, so elements under a nested canvas keep the root
    // canvas's scale and sortingOrder.
    Walk(child, ChildFrame(frame, child), groups.Under(child), tint, canvas, out);
  }
}

}  // namespace

std::vector<UiElement> CollectUiElements() {
  // Canvases under another canvas are reached through it (a disabled one above hides them).
  std::vector<Canvas*> roots = Canvas::Enabled();
  std::erase_if(roots, [](const Canvas* c) { return HasCanvasAbove(*c->gameObject()); });
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    // Equal sorting orders fall back to order(), since std::sort does not preserve the order of
    // ties.
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->order() < b->order();
  });

  std::vector<UiElement> out;
  for (Canvas* canvas : roots) {
    GameObject& root = *canvas->gameObject();
    const LayoutFrame frame = canvas->frame();
    Walk(root, frame, GroupStateOf(root), Color::white(), CanvasInfo{frame.scale, canvas->sortingOrder}, out);
  }
  return out;
}

// The result points into `elements`, so it is valid only while that vector lives unchanged.
const UiElement* HitTest(const std::vector<UiElement>& elements, Vector2 position) {
  // An element that fails a condition does not end the search; the pointer passes through to the
  // ones below it.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->raycastTarget && it->groups.blocksRaycasts && it->rect.Contains(position)) return &*it;
  return nullptr;
}
