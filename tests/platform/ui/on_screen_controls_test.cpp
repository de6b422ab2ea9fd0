// The on-screen joystick, look pad and hold buttons feed the virtual input the game reads.

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/look_pad.h"
#include "ui_fixture.h"

namespace {

// Presses, drags and releases on-screen controls through the UI's pointer calls, then reads the
// axes and buttons that come out of engine.input(). Pointer events wait for the next Tick, which
// delivers them and updates the input, so each check follows the Tick that carries its events.
// Besides plain use, the tests cover how a control lets go: by release, by being hidden in the
// middle of a press, or by the last of several fingers lifting.
class ControlsTest : public UiTest {
 protected:
  float Axis(const char* name) { return engine.input().GetAxis(name); }

  // Initialised after the UiTest base is constructed, which is what makes MakeCanvas usable here.
  GameObject* canvas = MakeCanvas("Controls");
};

struct StickCase {
  std::string name;
  Vector2 drag;  // from the stick's centre, reference pixels
  Vector2 expected;
};

// The travel beyond the dead zone is stretched over the full range: a 60 px drag gives (60 - 20) /
// (100 - 20) = 0.5 along its own direction, then split over both axes. A drag of (15, 10) is about
// 18 px long, under the 20 px dead zone, and gives zero.
TEST_F(ControlsTest, JoystickTurnsTheKnobOffsetIntoAxes) {
  // A 200x200 stick centred at (200, 200): 100 px of travel, a dead zone of a fifth of it.
  const std::vector<StickCase> cases = {
      {"full right", {100, 0}, {1, 0}},
      {"past the rim is still full", {0, 300}, {0, 1}},
      {"half way down-left", {-60 / std::sqrt(2.0f), -60 / std::sqrt(2.0f)}, {-0.5f / std::sqrt(2.0f), -0.5f / std::sqrt(2.0f)}},
      {"inside the dead zone", {15, 10}, {0, 0}},
  };
  auto* stick = MakeElement("Stick", canvas, {100, 100}, {200, 200})->AddComponent<Joystick>();
  stick->deadZone = 0.2f;
  for (const StickCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui.PointerDown(0, {200, 200});
    // The 300 px drag leaves the stick's rectangle, yet the stick keeps receiving it, because a
    // press stays with the control it began on.
    ui.PointerMove(0, Vector2{200, 200} + c.drag);
    Tick();
    EXPECT_NEAR(Axis("Horizontal"), c.expected.x, 1e-4f);
    EXPECT_NEAR(Axis("Vertical"), c.expected.y, 1e-4f);
    // The knob itself must also stop at the rim, even when the finger is further out; the small
    // extra allows for rounding.
    EXPECT_LE(std::hypot(stick->knobOffset().x, stick->knobOffset().y), 100.0f + 1e-3f);
    ui.PointerUp(0, Vector2{200, 200} + c.drag);
    Tick();
    EXPECT_EQ(Axis("Horizontal"), 0.0f);
    EXPECT_EQ(Axis("Vertical"), 0.0f);
  }
}

TEST_F(ControlsTest, JoystickMovesItsKnobAndRecentresWhenTakenAway) {
  GameObject* stickObject = MakeElement("Stick", canvas, {100, 100}, {200, 200});
  auto* stick = stickObject->AddComponent<Joystick>();
  stick->deadZone = 0;
  auto* knob = MakeElement("Knob", stickObject, {80, 80}, {40, 40})->GetComponent<RectTransform>();
  stick->knob = knob;

  ui.PointerDown(0, {200, 200});
  ui.PointerMove(0, {250, 200});
  Tick();
  // The knob's position is the offset from the centre itself; the (80, 80) it was created with
  // plays no part.
  EXPECT_EQ(knob->anchoredPosition, (Vector2{50, 0}));
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0.5f);

  // The control group of this form is hidden mid-drag (a transformation): the stick lets go.
  stickObject->SetActive(false);
  // Checked before any Tick: hiding the object recentres the knob at once, while the axis is read
  // after the next frame.
  EXPECT_EQ(knob->anchoredPosition, (Vector2{0, 0}));
  Tick();
  EXPECT_EQ(Axis("Horizontal"), 0.0f);
  // Pointer 0 was never lifted, so this move still belongs to the press that the hidden stick
  // dropped.
  ui.PointerMove(0, {300, 200});
  Tick();
  EXPECT_EQ(Axis("Horizontal"), 0.0f) << "moves of the old press reach nothing";
}

// The press is far from the middle of the 640x720 area and still reads zero, so the centre is the
// landing point. With a radius of 50, moving 25 px down gives -0.5.
TEST_F(ControlsTest, FloatingJoystickCentresWhereTheFingerLands) {
  auto* stick = MakeElement("Stick", canvas, {0, 0}, {640, 720})->AddComponent<Joystick>();
  stick->floating = true;
  stick->radius = 50;
  stick->deadZone = 0;
  ui.PointerDown(0, {500, 100});
  Tick();
  EXPECT_EQ(Axis("Horizontal"), 0.0f);
  ui.PointerMove(0, {500, 75});
  Tick();
  EXPECT_FLOAT_EQ(Axis("Vertical"), -0.5f);
}

// Moves that arrive before one Tick add up: 800 to 850 is 50 px, times 0.1 is 5; 300 to 290 is -10
// px, giving -1. The sum is used up by that frame.
TEST_F(ControlsTest, LookPadDragsAreOneFrameDeltas) {
  auto* pad = MakeElement("Look", canvas, {640, 0}, {640, 720})->AddComponent<LookPad>();
  pad->sensitivity = 0.1f;
  ui.PointerDown(0, {800, 300});
  ui.PointerMove(0, {820, 290});
  ui.PointerMove(0, {850, 290});
  Tick();
  EXPECT_FLOAT_EQ(Axis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(Axis("Mouse Y"), -1.0f);
  Tick();
  EXPECT_EQ(Axis("Mouse X"), 0.0f) << "a finger that rests turns nothing";
  ui.PointerUp(0, {850, 290});
  ui.PointerDown(0, {100, 300});  // outside the pad
  // The finger went down outside the pad, so its drag must not turn the view.
  ui.PointerMove(0, {300, 300});
  Tick();
  EXPECT_EQ(Axis("Mouse X"), 0.0f);
}

TEST_F(ControlsTest, HoldButtonHoldsItsVirtualButtonWhilePressed) {
  auto* fire = MakeElement("Fire", canvas, {1100, 100}, {120, 120})->AddComponent<HoldButton>();
  fire->virtualButton = "Fire1";
  // Collects the listener calls in order, so that a repeated or missing edge shows in the final
  // comparison.
  std::vector<std::string> edges;
  fire->onPointerDown.AddListener([&] { edges.push_back("down"); });
  fire->onPointerUp.AddListener([&] { edges.push_back("up"); });
  VirtualInput& input = engine.input();

  ui.PointerDown(0, {1150, 150});
  Tick();
  EXPECT_TRUE(input.GetButtonDown("Fire1"));
  EXPECT_TRUE(input.GetButton("Fire1"));
  ui.PointerDown(1, {1160, 160});  // a second finger on the same button
  // The first finger lifts while the second is down. The button counts as one hold, so there is
  // neither a new press nor a release until the last finger goes.
  ui.PointerUp(0, {1150, 150});
  Tick();
  EXPECT_FALSE(input.GetButtonDown("Fire1"));
  EXPECT_TRUE(input.GetButton("Fire1")) << "still held by the second finger";
  ui.PointerUp(1, {50, 50});  // lifted after sliding off: still a release
  Tick();
  EXPECT_TRUE(input.GetButtonUp("Fire1"));
  EXPECT_FALSE(input.GetButton("Fire1"));
  EXPECT_EQ(edges, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ControlsTest, ATapShorterThanAFrameStillShowsAsAPress) {
  auto* jump = MakeElement("Jump", canvas, {1100, 300}, {100, 100})->AddComponent<HoldButton>();
  jump->virtualButton = "Jump";
  // Press and release both fall before the same frame. The button must still report down for that
  // frame, or game code that polls once a frame would miss the tap; it is up again one Tick later.
  Tap({1150, 350});
  EXPECT_TRUE(engine.input().GetButtonDown("Jump"));
  Tick();
  EXPECT_FALSE(engine.input().GetButton("Jump"));
}

TEST_F(ControlsTest, HoldButtonLetsGoWhenItsGroupIsHiddenAndIgnoresPressesWhileLocked) {
  GameObject* group = MakeElement("RobotControls", canvas, {0, 0}, {1280, 720});
  auto* fire = MakeElement("Fire", group, {1100, 100}, {120, 120})->AddComponent<HoldButton>();
  fire->virtualButton = "Fire2";
  int ups = 0;
  fire->onPointerUp.AddListener([&] { ++ups; });

  ui.PointerDown(0, {1150, 150});
  Tick();
  ASSERT_TRUE(engine.input().GetButton("Fire2"));
  group->SetActive(false);
  Tick();
  EXPECT_FALSE(engine.input().GetButton("Fire2"));
  // Hiding the parent group ends the hold and calls the listener once, although the finger has not
  // lifted.
  EXPECT_EQ(ups, 1);
  // Lifts the finger left over from the hidden hold, so that pointer 0 can begin a new press
  // below.
  ui.PointerUp(0, {1150, 150});

  group->SetActive(true);
  // The group is visible again but locked, so this time the press itself is refused.
  group->AddComponent<CanvasGroup>()->interactable = false;
  ui.PointerDown(0, {1150, 150});
  Tick();
  EXPECT_FALSE(engine.input().GetButton("Fire2"));
}

}  // namespace
