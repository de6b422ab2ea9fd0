#pragma once
// A running engine with the UI system added and the UI types registered, and helpers that
// build canvases and anchored elements in code. Elements are placed by their bottom-left
// corner on the reference canvas unless a test sets the anchors itself.

#include <gtest/gtest.h>

#include <string>

#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui_types.h"
#include "platform/ui/ui_system.h"
#include "support/ui_rect.h"

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    RegisterUiTypes();
    engine.AddSystem(ui);
  }
  ~UiTest() override { engine.RemoveSystem(ui); }

  void Tick(int frames = 1, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }

  GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* object = engine.world().CreateGameObject(name);
    object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return object;
  }

  /// An object under `parent` whose rectangle, in the parent's rectangle, starts at `min` with `size`.
  GameObject* MakeElement(const std::string& name, GameObject* parent, Vector2 min, Vector2 size) {
    return MakeUiRect(engine.world(), name, parent, min, size);
  }

  /// A button whose clicks are counted in `clicks`.
  Button* MakeButton(const std::string& name, GameObject* parent, Vector2 min, Vector2 size, int& clicks) {
    auto* button = MakeElement(name, parent, min, size)->AddComponent<Button>();
    button->onClick.AddListener([&clicks] { ++clicks; });
    return button;
  }

  /// A press and release at one spot, delivered by the next frame.
  void Tap(Vector2 at, int pointerId = 0) {
    ui.PointerDown(pointerId, at);
    ui.PointerUp(pointerId, at);
    Tick();
  }

  Engine engine{EngineConfig{}};
  UiSystem ui;
};

inline void ExpectRect(const UiRect& actual, Vector2 min, Vector2 size) {
  EXPECT_NEAR(actual.min.x, min.x, 1e-3f);
  EXPECT_NEAR(actual.min.y, min.y, 1e-3f);
  EXPECT_NEAR(actual.size.x, size.x, 1e-3f);
  EXPECT_NEAR(actual.size.y, size.y, 1e-3f);
}
