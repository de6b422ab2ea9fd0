// The desktop's keyboard, mouse, fingers and gamepads as the game's virtual input and UI
// pointers, fed with the SDL events a window would deliver.

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/desktop_input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "sdl_events.h"
#include "support/ui_rect.h"

namespace {

// Sends SDL events through `desktop` into the engine's virtual input, then reads that input back
// after a frame. Events sent before the same Frame() count as having arrived in one frame, so a
// test sets the timing by where it calls Frame().
class DesktopInputTest : public ::testing::Test {
 protected:
  // At 1280 x 720 one window pixel is one reference pixel, so the tests that keep this size only
  // have to flip y: window y 670 is reference y 50.
  DesktopInputTest() {
    engine.AddSystem(ui);
    desktop.SetWindowSize({1280, 720});
  }
  // The body runs before the members are destroyed, so `ui` leaves the engine while both still
  // exist.
  ~DesktopInputTest() override { engine.RemoveSystem(ui); }

  void Send(const SDL_Event& event) { desktop.Handle(event, engine.input()); }
  /// Runs one frame, the way the window's system ends its events first.
  void Frame(float dt = 0.02f) {
    // The events must be closed before the tick, so that the tick already sees what they changed.
    // `dt` goes in as well because a held stick turns the view by an amount that depends on the
    // frame's length.
    desktop.EndEvents(dt, engine.input());
    engine.Tick(dt);
  }
  VirtualInput& input() { return engine.input(); }

  /// A control under a canvas at a reference rectangle (origin bottom left).
  GameObject* MakeControl(const std::string& name, Vector2 min, Vector2 size) {
    // The first control creates the canvas and later ones share it; tests that make no control run
    // without one.
    if (!canvas) {
      canvas = engine.world().CreateGameObject("Canvas");
      canvas->AddComponent<Canvas>();
    }
    GameObject* object = MakeUiRect(engine.world(), name, canvas, min, size);
    object->AddComponent<Image>();
    return object;
  }

  // The order of these members matters: `desktop` keeps a pointer to `ui`, so it is built after it
  // and destroyed before it.
  Engine engine{EngineConfig{}};
  UiSystem ui;
  DesktopInput desktop{&ui};
  GameObject* canvas = nullptr;
};

struct AxisKeyCase {
  const char* name;
  SDL_Scancode key;
  const char* axis;
  float value;
};
void PrintTo(const AxisKeyCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from DesktopInputTest.
class AxisKeys : public DesktopInputTest, public ::testing::WithParamInterface<AxisKeyCase> {};

TEST_P(AxisKeys, MoveTheirAxisWhileHeld) {
  const AxisKeyCase& c = GetParam();
  Send(KeyEvent(c.key, true));
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis(c.axis), c.value);
  // The axis has to be back at exactly 0 after a single frame, so a key's value may not fade out
  // over several.
  Send(KeyEvent(c.key, false));
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis(c.axis), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, AxisKeys,
                         ::testing::Values(AxisKeyCase{"W", SDL_SCANCODE_W, "Vertical", 1},
                                           AxisKeyCase{"S", SDL_SCANCODE_S, "Vertical", -1},
                                           AxisKeyCase{"A", SDL_SCANCODE_A, "Horizontal", -1},
                                           AxisKeyCase{"D", SDL_SCANCODE_D, "Horizontal", 1},
                                           AxisKeyCase{"Up", SDL_SCANCODE_UP, "Vertical", 1},
                                           AxisKeyCase{"Down", SDL_SCANCODE_DOWN, "Vertical", -1},
                                           AxisKeyCase{"Left", SDL_SCANCODE_LEFT, "Horizontal", -1},
                                           AxisKeyCase{"Right", SDL_SCANCODE_RIGHT, "Horizontal", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The keys are followed one by one and not as a single value per axis. A and D together give -1 +
// 1 = 0, and when D goes up the -1 of A, still held, comes back without a new key event.
TEST_F(DesktopInputTest, OppositeKeysCancelAndLettingOneGoLeavesTheOther) {
  Send(KeyEvent(SDL_SCANCODE_A, true));
  Send(KeyEvent(SDL_SCANCODE_D, true));
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), 0.0f);
  Send(KeyEvent(SDL_SCANCODE_D, false));
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), -1.0f);
  // Two keys for one direction: the arrow still holds it when A lets go.
  Send(KeyEvent(SDL_SCANCODE_LEFT, true));
  Send(KeyEvent(SDL_SCANCODE_A, false));
  // Left went down before A came up, both within this frame. Two keys for one direction still give
  // -1, not -2, and letting go of one must not clear the axis.
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), -1.0f);
}

// Whole events are stored, so one table can mix keys, mouse buttons, pad buttons and triggers.
struct ButtonCase {
  const char* name;
  SDL_Event down;
  SDL_Event up;
  const char* button;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class Buttons : public DesktopInputTest, public ::testing::WithParamInterface<ButtonCase> {};

// GetButtonDown and GetButtonUp mark the frame of the change, while GetButton lasts as long as the
// hold. The second frame gets no event, which shows that the hold carries over by itself and that
// the press is not reported twice.
TEST_P(Buttons, PressTheirVirtualButton) {
  const ButtonCase& c = GetParam();
  Send(c.down);
  Frame();
  EXPECT_TRUE(input().GetButtonDown(c.button));
  EXPECT_TRUE(input().GetButton(c.button));
  Frame();
  EXPECT_TRUE(input().GetButton(c.button)) << "held on";
  EXPECT_FALSE(input().GetButtonDown(c.button));
  Send(c.up);
  Frame();
  EXPECT_TRUE(input().GetButtonUp(c.button));
  EXPECT_FALSE(input().GetButton(c.button));
}

// The mouse cases press in the middle of a window without controls, so no UI can take the click.
// The trigger is an axis treated as a button: 30000 of 32767, about 0.92, counts as pressed and 0
// as released.
INSTANTIATE_TEST_SUITE_P(
    Table, Buttons,
    ::testing::Values(
        ButtonCase{"LeftMouse", MouseButtonEvent(SDL_BUTTON_LEFT, true, 640, 360), MouseButtonEvent(SDL_BUTTON_LEFT, false, 640, 360), "Fire1"},
        ButtonCase{"RightMouse", MouseButtonEvent(SDL_BUTTON_RIGHT, true, 640, 360), MouseButtonEvent(SDL_BUTTON_RIGHT, false, 640, 360), "Fire2"},
        ButtonCase{"LeftShift", KeyEvent(SDL_SCANCODE_LSHIFT, true), KeyEvent(SDL_SCANCODE_LSHIFT, false), "Fire3"},
        ButtonCase{"RightShift", KeyEvent(SDL_SCANCODE_RSHIFT, true), KeyEvent(SDL_SCANCODE_RSHIFT, false), "Fire3"},
        ButtonCase{"Space", KeyEvent(SDL_SCANCODE_SPACE, true), KeyEvent(SDL_SCANCODE_SPACE, false), "Jump"},
        ButtonCase{"PadA", PadButtonEvent(SDL_CONTROLLER_BUTTON_A, true), PadButtonEvent(SDL_CONTROLLER_BUTTON_A, false), "Jump"},
        ButtonCase{"PadB", PadButtonEvent(SDL_CONTROLLER_BUTTON_B, true), PadButtonEvent(SDL_CONTROLLER_BUTTON_B, false), "Fire3"},
        ButtonCase{"PadRightTrigger", PadAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000), PadAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), "Fire1"},
        ButtonCase{"PadLeftShoulder", PadButtonEvent(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true), PadButtonEvent(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false), "Fire2"}),
    [](const auto& info) { return std::string(info.param.name); });

// There is no release event, because the test looks at the frame of the press alone.
struct KeyCase {
  const char* name;
  SDL_Event down;
  KeyCode key;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class PlainKeys : public DesktopInputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PlainKeys, ReachTheGameAsThemselves) {
  Send(GetParam().down);
  Frame();
  EXPECT_TRUE(input().GetKeyDown(GetParam().key));
}

// Pad buttons arrive as the keys they stand for: Y as T, X as C and Start as Escape.
INSTANTIATE_TEST_SUITE_P(Table, PlainKeys,
                         ::testing::Values(KeyCase{"C", KeyEvent(SDL_SCANCODE_C, true), KeyCode::C},
                                           KeyCase{"Escape", KeyEvent(SDL_SCANCODE_ESCAPE, true), KeyCode::Escape},
                                           KeyCase{"Digit1", KeyEvent(SDL_SCANCODE_1, true), KeyCode::Alpha1},
                                           KeyCase{"Digit0", KeyEvent(SDL_SCANCODE_0, true), KeyCode::Alpha0},
                                           KeyCase{"F5", KeyEvent(SDL_SCANCODE_F5, true), KeyCode::F5},
                                           KeyCase{"PadY", PadButtonEvent(SDL_CONTROLLER_BUTTON_Y, true), KeyCode::T},
                                           KeyCase{"PadX", PadButtonEvent(SDL_CONTROLLER_BUTTON_X, true), KeyCode::C},
                                           KeyCase{"PadStart", PadButtonEvent(SDL_CONTROLLER_BUTTON_START, true), KeyCode::Escape}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopInputTest, EscapeIsTheBackKey) {
  Send(KeyEvent(SDL_SCANCODE_ESCAPE, true));
  Frame();
  EXPECT_TRUE(input().BackPressed());
  // The key is still down here, as no release was sent, yet the back press is over after its one
  // frame.
  Frame();
  EXPECT_FALSE(input().BackPressed());
}

// Press and release both come before the frame ends. Keeping just the last state of the key would
// show it up, and the jump would be missed.
TEST_F(DesktopInputTest, ATapWithinOneFrameIsNotLost) {
  Send(KeyEvent(SDL_SCANCODE_SPACE, true));
  Send(KeyEvent(SDL_SCANCODE_SPACE, false));
  Frame();
  EXPECT_TRUE(input().GetButtonDown("Jump"));
}

TEST_F(DesktopInputTest, TheMouseLooksOnlyWhileTheRightButtonIsHeldOrThePointerIsLocked) {
  // The last two numbers are the movement, the first two the position. With no button held and the
  // pointer free, the movement must not turn the view.
  Send(MotionEvent(640, 360, 10, 5));
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse X"), 0.0f);

  Send(MouseButtonEvent(SDL_BUTTON_RIGHT, true, 640, 360));
  Send(MotionEvent(650, 365, 10, 5));
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse X"), 1.0f);   // 10 pixels x 0.1
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse Y"), -0.5f);  // down the screen is down
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse X"), 0.0f) << "a move counts for one frame";
  // With the right button up again, the lock is the only thing left that can let the next movement
  // through.
  Send(MouseButtonEvent(SDL_BUTTON_RIGHT, false, 650, 365));

  input().SetLockState(CursorLockMode::Locked);
  input().SetLookSensitivity(2);
  Send(MotionEvent(650, 365, -4, 0));
  Frame();
  // -4 pixels x 0.1 x a sensitivity of 2 gives -0.8.
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse X"), -0.8f);
}

TEST_F(DesktopInputTest, TheMousePositionIsInReferencePixelsFromTheBottomLeft) {
  // Half the reference size, so positions double: x is 320 x 2 = 640, and y, counted from the
  // bottom, is (360 - 90) x 2 = 540.
  desktop.SetWindowSize({640, 360});
  Send(MotionEvent(320, 90, 0, 0));
  Frame();
  EXPECT_FLOAT_EQ(input().mousePosition().x, 640.0f);
  EXPECT_FLOAT_EQ(input().mousePosition().y, 540.0f);
}

TEST_F(DesktopInputTest, AClickOnAButtonPressesTheButtonAndFiresNothing) {
  int clicks = 0;
  MakeControl("Play", {0, 0}, {200, 100})->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // Window (100, 670) is reference (100, 50): on the button.
  Send(MouseButtonEvent(SDL_BUTTON_LEFT, true, 100, 670));
  Frame();
  // The UI has taken this press, so the game must not see it as a shot.
  EXPECT_FALSE(input().GetButton("Fire1"));
  Send(MouseButtonEvent(SDL_BUTTON_LEFT, false, 100, 670));
  Frame();
  EXPECT_EQ(clicks, 1);
  // The release belongs to the UI too; Fire1 was not pressed, so it must not report being let go.
  EXPECT_FALSE(input().GetButtonUp("Fire1"));

  // Off the UI the same button fires.
  Send(MouseButtonEvent(SDL_BUTTON_LEFT, true, 900, 100));
  // Window (900, 100) is reference (900, 620), well outside the 200 x 100 button in the corner.
  Frame();
  EXPECT_TRUE(input().GetButtonDown("Fire1"));
  Send(MouseButtonEvent(SDL_BUTTON_LEFT, false, 900, 100));
  Frame();
  EXPECT_EQ(clicks, 1);
}

// The press lands on the same spot as in the test above, where the UI took it. The lock alone
// changes the outcome: Fire1 is held and the button under the pointer gets no click.
TEST_F(DesktopInputTest, WithThePointerLockedTheLeftButtonAlwaysFires) {
  int clicks = 0;
  MakeControl("Play", {0, 0}, {200, 100})->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  input().SetLockState(CursorLockMode::Locked);
  Send(MouseButtonEvent(SDL_BUTTON_LEFT, true, 100, 670));
  Frame();
  EXPECT_TRUE(input().GetButton("Fire1"));
  Send(MouseButtonEvent(SDL_BUTTON_LEFT, false, 100, 670));
  Frame();
  EXPECT_EQ(clicks, 0);
}

// SDL can send a mouse event for a touch as well, marked with SDL_TOUCH_MOUSEID. Handling it
// beside the finger event would count one touch twice. A real left click at this same spot does
// fire, so the mark is what makes the difference.
TEST_F(DesktopInputTest, MouseEventsMadeUpFromFingersAreLeftToTheFingerEvents) {
  Send(MouseButtonEvent(SDL_BUTTON_LEFT, true, 900, 100, SDL_TOUCH_MOUSEID));
  Frame();
  EXPECT_FALSE(input().GetButton("Fire1"));
}

TEST_F(DesktopInputTest, SeveralFingersHoldSeveralControlsAtOnce) {
  MakeControl("FireButton", {1000, 0}, {280, 300})->AddComponent<HoldButton>()->virtualButton = "Fire1";
  MakeControl("JumpButton", {0, 0}, {280, 300})->AddComponent<HoldButton>()->virtualButton = "Jump";
  // Fingers are fractions of the window, y down: (0.9, 0.9) is bottom right.
  Send(FingerEvent(SDL_FINGERDOWN, 11, 0.9f, 0.9f));
  // In this window the fingers stand at reference (1152, 72) and (128, 72), inside FireButton (x
  // from 1000 to 1280) and JumpButton (x from 0 to 280).
  Send(FingerEvent(SDL_FINGERDOWN, 12, 0.1f, 0.9f));
  Frame();
  EXPECT_TRUE(input().GetButton("Fire1"));
  EXPECT_TRUE(input().GetButton("Jump"));
  // Fingers are told apart by their ids: lifting 12 must release Jump and leave finger 11 holding
  // Fire1.
  Send(FingerEvent(SDL_FINGERUP, 12, 0.1f, 0.9f));
  Frame();
  EXPECT_TRUE(input().GetButton("Fire1"));
  EXPECT_FALSE(input().GetButton("Jump"));
  Send(FingerEvent(SDL_FINGERUP, 11, 0.9f, 0.9f));
  Frame();
  EXPECT_FALSE(input().GetButton("Fire1"));
}

TEST_F(DesktopInputTest, GamepadSticksMoveAndLookWithADeadZone) {
  Send(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 16384));  // half way right
  Send(PadAxisEvent(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
  // Half deflection less the dead zone of 0.2 leaves 0.3 of a range of 0.8, so 0.375. The long
  // frame shows that the look is a rate: a full stick over 0.5 s turns by half of kStickLookRate.
  Frame(0.5f);
  EXPECT_NEAR(input().GetAxis("Horizontal"), (0.5f - 0.2f) / 0.8f, 1e-3f) << "the dead zone taken off, the rest rescaled";
  EXPECT_FLOAT_EQ(input().GetAxis("Vertical"), 0.0f);
  EXPECT_NEAR(input().GetAxis("Mouse X"), DesktopInput::kStickLookRate * 0.5f, 1e-3f);

  Send(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  Send(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // up and right at once
  // SDL counts a stick pushed up as negative, while Vertical is positive forwards. Both axes at
  // full would have length 1.414, so the pair is scaled back to length 1, which is 0.7071 on each.
  Frame();
  EXPECT_NEAR(input().GetAxis("Horizontal"), 0.7071f, 1e-3f) << "a diagonal is no faster than straight ahead";
  EXPECT_NEAR(input().GetAxis("Vertical"), 0.7071f, 1e-3f);

  Send(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 3000));  // inside the dead zone
  Send(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, 0));
  Send(PadAxisEvent(SDL_CONTROLLER_AXIS_RIGHTX, 0));
  Send(PadButtonEvent(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
  // 3000 of 32767 is about 0.09, below the dead zone of 0.2. The stick adds nothing, so the
  // directional pad's -1 comes through exactly.
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse X"), 0.0f);
}

TEST_F(DesktopInputTest, LettingGoOfEverythingReleasesKeysButtonsFingersAndPads) {
  MakeControl("JumpButton", {0, 0}, {280, 300})->AddComponent<HoldButton>()->virtualButton = "Jump";
  Send(KeyEvent(SDL_SCANCODE_W, true));
  Send(MouseButtonEvent(SDL_BUTTON_LEFT, true, 900, 100));
  Send(FingerEvent(SDL_FINGERDOWN, 5, 0.1f, 0.9f));
  Send(PadButtonEvent(SDL_CONTROLLER_BUTTON_B, true));
  Frame();
  // These make sure that mouse, finger and pad really hold their buttons first; without them the
  // checks after the release could pass on input that never arrived.
  ASSERT_TRUE(input().GetButton("Fire1"));
  ASSERT_TRUE(input().GetButton("Jump"));
  ASSERT_TRUE(input().GetButton("Fire3"));
  desktop.ReleaseAll(input());
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("Vertical"), 0.0f);
  EXPECT_FALSE(input().GetButton("Fire1"));
  EXPECT_FALSE(input().GetButton("Jump"));
  EXPECT_FALSE(input().GetButton("Fire3"));
  // The UI keeps its own record of pressed pointers, so the finger has to be let go there as well
  // as in the virtual input.
  EXPECT_EQ(ui.pressedPointerCount(), 0u);
  // Keys let go of while released do not come back when the window returns.
  Send(KeyEvent(SDL_SCANCODE_W, false));
  // This key-up comes after ReleaseAll has already let W go. It must change nothing, neither
  // bringing the axis back to 1 nor taking it below 0.
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("Vertical"), 0.0f);
}

}  // namespace
