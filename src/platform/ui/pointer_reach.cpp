/*
 * Tests the reasons a press could fail one after another and stops at the first, so blocked holds
 * a single cause and hit is set only when the tests pass.
 */
#include "platform/ui/pointer_reach.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_rect.h"

namespace {

// A float under %g takes at most 12 characters, as in -1.23457e-38, so the longest text is 28 plus
// the terminator and fits.
std::string At(Vector2 p) {
  char text[48];
  std::snprintf(text, sizeof text, "(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
  return text;
}

}  // namespace

PointerReach ReachByPointer(std::string_view path, const std::vector<UiElement>& elements) {
  PointerReach reach;
  // A path without a leading slash is treated as not found, without a search.
  GameObject* target = path.starts_with('/') ? GameObject::Find(path) : nullptr;
  if (!target) {
    reach.blocked = "no active object there (missing, or it or a parent is inactive)";
    return reach;
  }
  const auto element =
      std::find_if(elements.begin(), elements.end(), [&](const UiElement& e) { return e.object == target; });
  if (element == elements.end()) {
    reach.blocked = "not shown (under no enabled canvas)";
    return reach;
  }
  reach.centre = element->rect.center();
  if (!ReferenceRect().Contains(reach.centre)) {
    reach.blocked = "its centre " + At(reach.centre) + " is off the screen";
    return reach;
  }
  if (!element->groups.blocksRaycasts) {
    reach.blocked = "a canvas group over it lets the pointer through (blocksRaycasts off)";
    return reach;
  }
  // A hit on a child is kept as that child; UiSystem::Play looks for the nearest live handler from
  // there.
  const UiElement* top = HitTest(elements, reach.centre);
  if (!top) {
    reach.blocked = "nothing at its centre " + At(reach.centre) + " takes the pointer";
  } else if (!top->object->transform()->IsChildOf(*target->transform())) {
    reach.blocked = "covered by " + top->object->path() + " at " + At(reach.centre);
  } else {
    reach.hit = top->object;
  }
  return reach;
}
