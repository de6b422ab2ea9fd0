// Which control a pointer lands on: two overlapping buttons, "Low" below and "High" on top, in
// hierarchies that hide, disable, group or reorder them; plus the click rules and two touches.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace {

// Stacks two buttons on the same square, changes one thing about the hierarchy, taps the shared
// point and counts which button was clicked. HitTest::Build makes the pair, a table of HitCase
// rows supplies the change and the expected counts, and the later tests drive single pointer
// events by hand. Pointer events are queued, so results are read only after a frame has run: Tap
// runs one itself, while PointerDown, PointerMove and PointerUp need a Tick after them.
// RaycastTarget answers at once, without a frame.
constexpr Vector2 kInside{150, 150};

// What Build hands to a case's arrange step. The pointers are plain references into the world and
// die with the canvases at the end of each case.
struct Overlap {
  GameObject* lowCanvas = nullptr;
  GameObject* highCanvas = nullptr;  // the same object as lowCanvas when both share one
  Button* low = nullptr;
  Button* high = nullptr;
};

struct HitCase {
  std::string name;
  bool ownCanvases;  // each button on a canvas of its own (High's created second)
  // Runs after Build and before the tap, so it can change the finished hierarchy or add to it.
  std::function<void(Overlap&)> arrange;
  int lowClicks, highClicks;
};

class HitTest : public UiTest {
 protected:
  // Both buttons cover 100 to 200 on each axis, so position never decides the winner; only order,
  // state and groups do. High is always created second, which puts it on top unless a case says
  // otherwise.
  Overlap Build(bool ownCanvases) {
    Overlap o;
    o.lowCanvas = MakeCanvas("LowCanvas");
    o.highCanvas = ownCanvases ? MakeCanvas("HighCanvas") : o.lowCanvas;
    o.low = MakeButton("Low", o.lowCanvas, {100, 100}, {100, 100}, lowClicks);
    o.high = MakeButton("High", o.highCanvas, {100, 100}, {100, 100}, highClicks);
    return o;
  }
  // The buttons go on counting into these after Build returns, so the counters have to live in the
  // fixture and not in Build.
  int lowClicks = 0;
  int highClicks = 0;
};

TEST_F(HitTest, APointerPressesTheTopMostControlThatTakesIt) {
  const std::vector<HitCase> cases = {
      {"later sibling is on top", false, [](Overlap&) {}, 0, 1},
      {"inactive object is skipped", false, [](Overlap& o) { o.high->gameObject()->SetActive(false); }, 1, 0},
      {"disabled canvas is skipped", true, [](Overlap& o) { o.highCanvas->GetComponent<Canvas>()->SetEnabled(false); }, 1, 0},
      {"non-interactable group blocks without pressing", false,
       [](Overlap& o) { o.high->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, 0, 0},
      {"group that does not block lets the pointer through", false,
       [](Overlap& o) { o.high->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 1, 0},
      {"group on the canvas object reaches every child", true,
       [](Overlap& o) { o.highCanvas->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 1, 0},
      {"disabled group has no effect", false,
       [](Overlap& o) {
         auto* group = o.high->gameObject()->AddComponent<CanvasGroup>();
         // On an enabled group this setting would send the tap to Low, as in the case above;
         // switching the component off must bring the click back to High.
         group->blocksRaycasts = false;
         group->SetEnabled(false);
       },
       0, 1},
      {"higher sorting order wins over creation order", true,
       [](Overlap& o) { o.lowCanvas->GetComponent<Canvas>()->sortingOrder = 5; }, 1, 0},
      {"equal sorting order: the later canvas is on top", true, [](Overlap&) {}, 0, 1},
      {"button that is not interactable still blocks", false, [](Overlap& o) { o.high->interactable = false; }, 0, 0},
      {"disabled button component is skipped", false, [](Overlap& o) { o.high->SetEnabled(false); }, 1, 0},
      {"image on top blocks the pointer", false,
       [this](Overlap& o) {
         // Cover is added last and so lies above both buttons. An image takes the pointer but has
         // nothing to click, so neither counter moves.
         MakeElement("Cover", o.highCanvas, {100, 100}, {100, 100})->AddComponent<Image>();
       },
       0, 0},
      {"image that is no raycast target lets it through", false,
       [this](Overlap& o) {
         MakeElement("Cover", o.highCanvas, {100, 100}, {100, 100})
             ->AddComponent<Image>()
             ->raycastTarget = false;
       },
       0, 1},
      {"a label on a button presses the button", false,
       [this](Overlap& o) {
         // The label is a child and is hit before the button; the press then goes up to the button
         // that contains it.
         MakeElement("Label", o.high->gameObject(), {0, 0}, {100, 100})->AddComponent<Text>();
       },
       0, 1},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters are shared by all rows, so they are cleared before each one.
    lowClicks = highClicks = 0;
    Overlap o = Build(c.ownCanvases);
    c.arrange(o);
    Tap(kInside);
    EXPECT_EQ(lowClicks, c.lowClicks);
    EXPECT_EQ(highClicks, c.highClicks);
    // Canvases left from one case would still catch the tap of the next. When both buttons share a
    // canvas, highCanvas is the same object, and the check below keeps it from being destroyed
    // twice.
    engine.world().DestroyImmediate(o.lowCanvas);
    if (o.highCanvas != o.lowCanvas) engine.world().DestroyImmediate(o.highCanvas);
  }
}

// Left covers x from 0 to 100 and Right from 200 to 300, with a gap between them. The three
// gestures start on Left and end on Left, on Right and in the gap; only the first may add a click.
TEST_F(HitTest, AClickNeedsTheReleaseOnThePressedControl) {
  GameObject* canvas = MakeCanvas("Canvas");
  MakeButton("Left", canvas, {0, 0}, {100, 100}, lowClicks);
  MakeButton("Right", canvas, {200, 0}, {100, 100}, highClicks);

  ui.PointerDown(0, {50, 50});
  ui.PointerMove(0, {80, 50});
  ui.PointerUp(0, {90, 50});
  Tick();
  EXPECT_EQ(lowClicks, 1) << "moving within the button still clicks";

  ui.PointerDown(0, {50, 50});
  ui.PointerUp(0, {250, 50});
  Tick();
  EXPECT_EQ(lowClicks, 1) << "released over another button";
  EXPECT_EQ(highClicks, 0) << "a release alone never clicks";

  ui.PointerDown(0, {50, 50});
  ui.PointerUp(0, {150, 50});
  Tick();
  EXPECT_EQ(lowClicks, 1) << "released over nothing";
  // Releases that click nothing must still clear the press, or the pointer would stay bound to
  // Left.
  EXPECT_EQ(ui.pressedPointerCount(), 0u);
}

TEST_F(HitTest, PointerEventsRunAtTheStartOfTheNextFrame) {
  GameObject* canvas = MakeCanvas("Canvas");
  MakeButton("Button", canvas, {0, 0}, {100, 100}, lowClicks);
  ui.PointerDown(0, {50, 50});
  ui.PointerUp(0, {50, 50});
  // Both events are already queued here, yet no listener has run; the click arrives with the Tick
  // below.
  EXPECT_EQ(lowClicks, 0);
  Tick();
  EXPECT_EQ(lowClicks, 1);
}

TEST_F(HitTest, TwoTouchesWorkTwoControlsAtOnce) {
  GameObject* canvas = MakeCanvas("Canvas");
  auto* stick = MakeElement("Stick", canvas, {0, 0}, {200, 200})->AddComponent<Joystick>();
  stick->deadZone = 0;
  auto* fire = MakeElement("Fire", canvas, {1000, 0}, {200, 200})->AddComponent<HoldButton>();
  fire->virtualButton = "Fire1";

  // The ids 3 and 7 are neither consecutive nor start at zero, so pointers have to be told apart
  // by id and not used as positions.
  ui.PointerDown(3, {100, 100});
  ui.PointerDown(7, {1100, 100});
  ui.PointerMove(3, {200, 100});  // full right
  Tick();
  EXPECT_FLOAT_EQ(engine.input().GetAxis("Horizontal"), 1.0f);
  EXPECT_TRUE(engine.input().GetButton("Fire1"));

  // The stick's finger moving over the fire button does not press it, nor does lifting the fire finger stop the stick.
  ui.PointerMove(3, {1100, 100});
  ui.PointerUp(7, {1100, 100});
  Tick();
  EXPECT_FALSE(engine.input().GetButton("Fire1"));
  // The finger is now 1000 px from the stick's centre, but the offset stops at the rim, so the
  // axis stays at 1.
  EXPECT_FLOAT_EQ(engine.input().GetAxis("Horizontal"), 1.0f);
  EXPECT_EQ(ui.pressedPointerCount(), 1u);

  ui.PointerUp(3, {1100, 100});
  Tick();
  EXPECT_FLOAT_EQ(engine.input().GetAxis("Horizontal"), 0.0f);
}

TEST_F(HitTest, RaycastTargetNamesWhatAPointerWouldLandOn) {
  GameObject* canvas = MakeCanvas("Canvas");
  Button* button = MakeButton("Button", canvas, {0, 0}, {100, 100}, lowClicks);
  EXPECT_EQ(ui.RaycastTarget({50, 50}), button->gameObject());
  EXPECT_EQ(ui.RaycastTarget({500, 500}), nullptr);
  // Rectangles include their low edge and exclude their high one: a button from 0 to 100 does not
  // own x = 100. Two buttons side by side therefore never both claim the shared edge.
  EXPECT_EQ(ui.RaycastTarget({100, 50}), nullptr) << "the right edge belongs to the neighbour";
}

}  // namespace
