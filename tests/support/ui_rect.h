#pragma once
// Placing UI elements by their reference rectangle, for tests that click, drag and draw them.

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

/// A UI element under `parent` whose rectangle starts at `min` (reference pixels from the bottom
/// left) with `size`.
inline GameObject* MakeUiRect(World& world, const std::string& name, GameObject* parent, Vector2 min, Vector2 size) {
  GameObject* object = world.CreateGameObject(name);
  object->transform()->SetParent(parent->transform(), false);
  auto* rect = object->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = rect->pivot = Vector2{0, 0};
  rect->anchoredPosition = min;
  rect->sizeDelta = size;
  return object;
}
