#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace {

bool HasCanvasAbove(const GameObject& object) {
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

void Walk(GameObject& object, const LayoutFrame& frame, const GroupState& groups, int sortingOrder,
          std::vector<UiElement>& out) {
  out.push_back(UiElement{&object, frame.screen(), groups, sortingOrder, CatchesPointers(object)});
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    GameObject& child = *object.child(i);
    if (!child.activeInHierarchy()) continue;
    if (const Canvas* nested = child.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
    Walk(child, ChildFrame(frame, child), groups.Under(child), sortingOrder, out);
  }
}

}  // namespace

std::vector<UiElement> CollectUiElements() {
  // Canvases under another canvas are reached through it (a disabled one above hides them).
  std::vector<Canvas*> roots = Canvas::Enabled();
  std::erase_if(roots, [](const Canvas* c) { return HasCanvasAbove(*c->gameObject()); });
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->order() < b->order();
  });

  std::vector<UiElement> out;
  for (Canvas* canvas : roots) {
    GameObject& root = *canvas->gameObject();
    Walk(root, CanvasFrame(), GroupStateOf(root), canvas->sortingOrder, out);
  }
  return out;
}

const UiElement* HitTest(const std::vector<UiElement>& elements, Vector2 position) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->raycastTarget && it->groups.blocksRaycasts && it->rect.Contains(position)) return &*it;
  return nullptr;
}
