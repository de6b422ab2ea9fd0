// The UI in windows of other shapes than 1280x720: one scale factor per canvas, so controls keep
// their shape and their corners, and the stick and the look pad read alike across and up.

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/conventions.h"
#include "platform/ui/joystick.h"
#include "platform/ui/look_pad.h"
#include "platform/ui/reference_canvas.h"
#include "ui_fixture.h"

namespace {

struct WindowCase {
  std::string name;
  Vector2 window;  // pixels
  CanvasScaling scaling = CanvasScaling::MatchSmaller;
  float pixelsPerUnit = 1;  // the one factor that case should give
};

const std::vector<WindowCase> kWindows = {
    {"Reference", {1280, 720}, CanvasScaling::MatchSmaller, 1.0f},
    {"LargerSameShape", {1600, 900}, CanvasScaling::MatchSmaller, 1.25f},
    {"FourByThreeFitsTheWidth", {800, 600}, CanvasScaling::MatchSmaller, 0.625f},
    {"FourByThreeMatchingHeight", {800, 600}, CanvasScaling::MatchHeight, 600.0f / 720},
    {"WideFitsTheHeight", {2560, 720}, CanvasScaling::MatchSmaller, 1.0f},
    {"WideMatchingWidth", {2560, 720}, CanvasScaling::MatchWidth, 2.0f},
    {"PortraitFitsTheWidth", {720, 1280}, CanvasScaling::MatchSmaller, 720.0f / 1280},
};

class WindowShapeTest : public UiTest {
 protected:
  ~WindowShapeTest() override { Canvas::SetScreenAspect(0); }

  void Open(const WindowCase& c) {
    window = c.window;
    Canvas::SetScreenAspect(window.x / window.y);
    canvas->GetComponent<Canvas>()->scaling = c.scaling;
  }
  /// A window pixel (origin top left) as the UI's pointer position.
  Vector2 At(Vector2 pixel) const { return ReferenceCanvas::FromWindow(pixel, window); }
  /// Where an element is drawn, in window pixels (origin top left).
  UiRect InWindow(const GameObject& object) const {
    const UiRect r = ScreenRectOf(object);
    const Vector2 a = ReferenceCanvas::ToWindow(r.min, window);
    const Vector2 b = ReferenceCanvas::ToWindow(r.max(), window);
    return UiRect{glm::min(a, b), glm::abs(b - a)};
  }
  /// An element of `size` canvas units pinned to a corner (`corner` 0 or 1 per axis) at `inset`.
  GameObject* Pinned(const std::string& name, Vector2 corner, Vector2 inset, Vector2 size) {
    GameObject* object = engine.world().CreateGameObject(name);
    object->transform()->SetParent(canvas->transform(), false);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = corner;
    rect->anchoredPosition = inset * (Vector2{1, 1} - 2.0f * corner);
    rect->sizeDelta = size;
    return object;
  }

  GameObject* canvas = MakeCanvas("HUD");
  Vector2 window{1280, 720};
};

TEST_F(WindowShapeTest, ControlsKeepTheirShapeAndTheirCornersInAnyWindow) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    Open(c);
    const float k = c.pixelsPerUnit;
    // A round 240x240 stick 80 in from the bottom left, a 90x90 pause button 20 in from the top right.
    GameObject* stickObject = Pinned("Stick", {0, 0}, {80, 80}, {240, 240});
    GameObject* pauseObject = Pinned("Pause", {1, 1}, {20, 20}, {90, 90});
    const UiRect stick = InWindow(*stickObject);
    const UiRect pause = InWindow(*pauseObject);
    EXPECT_NEAR(stick.size.x, 240 * k, 0.01f);
    EXPECT_NEAR(stick.size.y, 240 * k, 0.01f) << "as tall as it is wide";
    EXPECT_NEAR(stick.min.x, 80 * k, 0.01f);
    EXPECT_NEAR(window.y - stick.max().y, 80 * k, 0.01f) << "up from the bottom";
    EXPECT_NEAR(pause.size.x, 90 * k, 0.01f);
    EXPECT_NEAR(pause.size.y, 90 * k, 0.01f);
    EXPECT_NEAR(window.x - pause.max().x, 20 * k, 0.01f) << "in from the right";
    EXPECT_NEAR(pause.min.y, 20 * k, 0.01f) << "down from the top";
    // The canvas is the window in canvas units.
    const UiRect units = canvas->GetComponent<Canvas>()->frame().local;
    EXPECT_NEAR(units.size.x, window.x / k, 0.01f);
    EXPECT_NEAR(units.size.y, window.y / k, 0.01f);
    engine.world().DestroyImmediate(stickObject);
    engine.world().DestroyImmediate(pauseObject);
  }
}

TEST_F(WindowShapeTest, TheStickReadsTheSameThumbTravelAlikeInEveryDirection) {
  auto* stick = Pinned("Stick", {0, 0}, {80, 80}, {240, 240})->AddComponent<Joystick>();
  stick->deadZone = 0.1f;
  struct Drag {
    std::string name;
    Vector2 direction;  // in the window, y up
  };
  const std::vector<Drag> drags = {{"right", {1, 0}}, {"up", {0, 1}}, {"left", {-1, 0}}, {"down", {0, -1}},
                                   {"up right", {std::sqrt(0.5f), std::sqrt(0.5f)}}};
  for (const WindowCase& c : kWindows) {
    Open(c);
    const UiRect drawn = InWindow(*stick->gameObject());
    const Vector2 centre = drawn.center();
    const float travel = 0.6f * drawn.size.x * 0.5f;  // six tenths of the way to the rim
    for (const Drag& d : drags) {
      SCOPED_TRACE(c.name + ", " + d.name);
      const Vector2 to = centre + travel * Vector2{d.direction.x, -d.direction.y};
      ui.PointerDown(0, At(centre));
      ui.PointerMove(0, At(to));
      Tick();
      const Vector2 value = stick->value();
      EXPECT_NEAR(std::hypot(value.x, value.y), (0.6f - 0.1f) / 0.9f, 1e-3f) << "got (" << value.x << ", " << value.y << ")";
      // The angle between the stick's value and the drag (45 degrees reads 45, not 37).
      const Vector2 e = d.direction;
      const float off = std::atan2(value.y * e.x - value.x * e.y, value.x * e.x + value.y * e.y) * Math::Rad2Deg;
      EXPECT_NEAR(off, 0.0f, 0.05f) << "degrees off the drag";
      ui.PointerUp(0, At(to));
      Tick();
    }
  }
}

TEST_F(WindowShapeTest, TheLookPadTurnsByCanvasUnitsTimesThePlayersSensitivity) {
  auto* pad = Pinned("Look", {1, 0}, {0, 0}, {600, 700})->AddComponent<LookPad>();
  pad->sensitivity = 0.1f;
  for (const float playerSensitivity : {1.0f, 2.5f}) {
    engine.input().SetLookSensitivity(playerSensitivity);
    for (const WindowCase& c : kWindows) {
      SCOPED_TRACE(c.name + ", sensitivity " + std::to_string(playerSensitivity));
      Open(c);
      const Vector2 start = InWindow(*pad->gameObject()).center();
      // 50 canvas units right, then 50 up: the same share of the layout in every window.
      const float step = 50 * c.pixelsPerUnit;
      ui.PointerDown(0, At(start));
      ui.PointerMove(0, At(start + Vector2{step, 0}));
      Tick();
      EXPECT_NEAR(engine.input().GetAxis("Mouse X"), 5.0f * playerSensitivity, 1e-3f);
      EXPECT_NEAR(engine.input().GetAxis("Mouse Y"), 0.0f, 1e-3f);
      ui.PointerMove(0, At(start + Vector2{step, -step}));
      Tick();
      EXPECT_NEAR(engine.input().GetAxis("Mouse X"), 0.0f, 1e-3f);
      EXPECT_NEAR(engine.input().GetAxis("Mouse Y"), 5.0f * playerSensitivity, 1e-3f) << "up as far as across";
      ui.PointerUp(0, At(start + Vector2{step, -step}));
      Tick();
    }
  }
}

}  // namespace
