// Clicks, holds and slides by path (input scripts, Engine::Click) press as a finger would, at the
// centre of the control: a control covered by a panel or a higher canvas, or hidden, is not
// pressed and the run's log says why; a label over its button presses the button; a hold on a
// hold button holds its virtual button from the frame it went down to the frame of its release.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "platform/time/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace {

// A canvas with an OK button (540,300 200x80; centre 640,340) and a volume slider (100,100 400x40).
class ScriptedPointerTest : public UiTest {
 protected:
  ScriptedPointerTest() {
    ok = MakeButton("Ok", canvas, {540, 300}, {200, 80}, clicks);
    volume = MakeElement("Volume", canvas, {100, 100}, {400, 40})->AddComponent<Slider>();
  }

  void Play(const std::string& text) {
    LoadErrors errors;
    std::optional<InputScript> script = InputScript::Parse(text, "run.json", errors);
    ASSERT_TRUE(script) << errors.ToString();
    engine.SetInputScript(std::move(*script));
  }

  GameObject* canvas = MakeCanvas("Canvas");
  int clicks = 0;
  Button* ok = nullptr;
  Slider* volume = nullptr;
};

struct Blocked {
  std::string name;
  std::function<void()> arrange;  // run on a fresh canvas and button
  std::string report;  // the error line, after "click /Canvas/Ok at frame N: "
};

TEST_F(ScriptedPointerTest, AControlAFingerCannotReachIsNotPressedAndTheLogSaysWhy) {
  const std::vector<Blocked> cases = {
      {"a full-screen panel on a later sibling",
       [this] { MakeElement("Backdrop", canvas, {0, 0}, {1280, 720})->AddComponent<Image>(); },
       "covered by /Canvas/Backdrop at (640, 340)"},
      {"a dialog on a higher-sorting canvas",
       [this] {
         MakeElement("Panel", MakeCanvas("Dialogs", 5), {600, 320}, {100, 50})->AddComponent<Image>();
       },
       "covered by /Dialogs/Panel at (640, 340)"},
      {"the button inactive", [this] { ok->gameObject()->SetActive(false); },
       "no active object there (missing, or it or a parent is inactive)"},
      {"its canvas disabled", [this] { canvas->GetComponent<Canvas>()->SetEnabled(false); },
       "not shown (under no enabled canvas)"},
      {"moved off the screen",
       [this] { ok->GetComponent<RectTransform>()->anchoredPosition = {1400, 300}; },
       "its centre (1500, 340) is off the screen"},
      {"a canvas group letting pointers through",
       [this] { ok->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       "a canvas group over it lets the pointer through (blocksRaycasts off)"},
  };
  for (const Blocked& c : cases) {
    SCOPED_TRACE(c.name);
    for (GameObject* old : {canvas, GameObject::Find("/Dialogs")})
      if (old) engine.world().DestroyImmediate(old);
    canvas = MakeCanvas("Canvas");
    clicks = 0;
    ok = MakeButton("Ok", canvas, {540, 300}, {200, 80}, clicks);
    c.arrange();
    const std::string frame = std::to_string(Time::frameCount() + 1);
    LogCapture log;
    engine.Click("/Canvas/Ok");
    Tick();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.ContainsError("click /Canvas/Ok at frame " + frame + ": " + c.report)) << c.report;
  }
}

TEST_F(ScriptedPointerTest, ALabelOverItsButtonPressesTheButton) {
  MakeElement("Label", ok->gameObject(), {0, 0}, {200, 80})->AddComponent<Text>()->text = "OK";
  LogCapture log;
  engine.Click("/Canvas/Ok");
  Tick();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.lines().empty());
  // The label's own path reaches the button under it, as a finger on the label would.
  engine.Click("/Canvas/Ok/Label");
  Tick();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ScriptedPointerTest, AClickLeavesNoPointerDownAndAButtonGoneSinceIsNotReached) {
  // A click presses and lifts within its frame; a button gone by the next click is not reached.
  ok->onClick.AddListener([this] { ok->gameObject()->SetActive(false); });
  Play(R"({"events": [{"frame": 1, "click": "/Canvas/Ok"}, {"frame": 2, "click": "/Canvas/Ok"}]})");
  LogCapture log;
  Tick(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.ContainsError("click /Canvas/Ok at frame 2: no active object there"));
  EXPECT_EQ(ui.pressedPointerCount(), 0u) << "a click leaves no pointer down";
}

TEST_F(ScriptedPointerTest, ASlideSetsTheValueOnlyWhereTheSliderIsReached) {
  Play(R"({"events": [{"frame": 1, "slide": "/Canvas/Volume", "value": 0.25},
                      {"frame": 3, "slide": "/Canvas/Volume", "value": 0.75}]})");
  Tick();
  EXPECT_FLOAT_EQ(volume->value(), 0.25f);
  MakeElement("Toast", canvas, {0, 0}, {1280, 200})->AddComponent<Image>();
  LogCapture log;
  Tick(2);
  EXPECT_FLOAT_EQ(volume->value(), 0.25f);
  EXPECT_TRUE(log.ContainsError("slide /Canvas/Volume at frame 3: covered by /Canvas/Toast at (300, 120)"));
}

// A fire button like the unicorn's: its virtual button, and the frames its edges ran on.
class HoldTest : public ScriptedPointerTest {
 protected:
  HoldTest() {
    fire = MakeElement("Fire", canvas, {1000, 100}, {160, 160})->AddComponent<HoldButton>();
    fire->virtualButton = "Fire1";
    fire->onPointerDown.AddListener([this] { downs.push_back(Time::frameCount()); });
    fire->onPointerUp.AddListener([this] { ups.push_back(Time::frameCount()); });
  }
  // The frames (from 1) on which Fire1 reads as held, over `frames` frames.
  std::vector<long> HeldFrames(int frames) {
    std::vector<long> held;
    for (int i = 0; i < frames; ++i) {
      Tick();
      if (engine.input().GetButton("Fire1")) held.push_back(Time::frameCount());
    }
    return held;
  }

  HoldButton* fire = nullptr;
  std::vector<long> downs;
  std::vector<long> ups;
};

TEST_F(HoldTest, AHoldOnAHoldButtonHoldsItsVirtualButtonToTheRelease) {
  Play(R"({"events": [{"frame": 3, "hold": "/Canvas/Fire"}, {"frame": 7, "release": "/Canvas/Fire"}]})");
  EXPECT_EQ(HeldFrames(9), (std::vector<long>{3, 4, 5, 6}));
  EXPECT_EQ(downs, std::vector<long>{3});
  EXPECT_EQ(ups, std::vector<long>{7});
  EXPECT_TRUE(engine.inputScriptFinished());
}

TEST_F(HoldTest, AHoldForSecondsLetsGoByItself) {
  // 0.1 s at 0.02 s a frame: down on frame 2, up on frame 7.
  Play(R"({"events": [{"frame": 2, "hold": "/Canvas/Fire", "for": 0.1}]})");
  EXPECT_EQ(HeldFrames(9), (std::vector<long>{2, 3, 4, 5, 6}));
  EXPECT_EQ(downs, std::vector<long>{2});
  EXPECT_EQ(ups, std::vector<long>{7});
}

TEST_F(HoldTest, AScriptedHoldAndAFingerOnOtherControlsDoNotMeet) {
  int otherClicks = 0;
  MakeButton("Other", canvas, {100, 500}, {100, 50}, otherClicks);
  ui.PointerDown(1, {150, 525});  // a finger goes down on the other button and stays
  engine.Hold("/Canvas/Fire");
  engine.Click("/Canvas/Ok");
  Tick();
  EXPECT_TRUE(fire->held());
  EXPECT_EQ(clicks, 1);
  ui.PointerUp(1, {150, 525});
  Tick();
  EXPECT_EQ(otherClicks, 1) << "the finger's press survived the scripted ones";
  EXPECT_TRUE(fire->held());
  engine.Release("/Canvas/Fire");
  Tick();
  EXPECT_FALSE(fire->held());
  EXPECT_EQ(downs.size(), 1u);
  EXPECT_EQ(ups.size(), 1u);
}

TEST_F(HoldTest, AHoldThatCannotPressAndAReleaseOfNothingAreReported) {
  MakeElement("Pause", canvas, {900, 0}, {380, 720})->AddComponent<Image>();
  LogCapture log;
  engine.Hold("/Canvas/Fire");
  Tick();
  engine.Release("/Canvas/Fire");  // its hold was reported; the release says nothing more
  engine.Release("/Canvas/Ok");
  Tick();
  EXPECT_TRUE(downs.empty());
  EXPECT_FALSE(engine.input().GetButton("Fire1"));
  EXPECT_TRUE(log.ContainsError("hold /Canvas/Fire at frame 1: covered by /Canvas/Pause at (1080, 180)"));
  EXPECT_TRUE(log.ContainsError("release /Canvas/Ok at frame 2: nothing holds it"));
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(HoldTest, AHoldButtonsKeyHoldsItWhileTheKeyIsDownAndOnlyWhereAFingerCouldReachIt) {
  fire->key = KeyCode::F;
  Play(R"({"events": [{"frame": 3, "key": "F", "for": 0.08}]})");
  const std::vector<long> held = HeldFrames(10);
  ASSERT_EQ(downs.size(), 1u);
  ASSERT_EQ(ups.size(), 1u);
  // The UI reads keys as its frame begins, before the script plays that frame's events: a
  // scripted key reaches it on the next frame (a window's key, read earlier, on the same one).
  EXPECT_EQ(downs[0], 4);
  EXPECT_EQ(held.front(), 4);
  EXPECT_EQ(held.back(), ups[0] - 1) << "Fire1 is let go on the frame the key comes up";
  EXPECT_EQ(static_cast<long>(held.size()), ups[0] - downs[0]);

  // Under a full-screen panel the key presses nothing.
  downs.clear();
  ups.clear();
  GameObject* backdrop = MakeElement("Backdrop", canvas, {0, 0}, {1280, 720});
  backdrop->AddComponent<Image>();
  Play(R"({"events": [{"frame": )" + std::to_string(Time::frameCount() + 1) + R"(, "key": "F", "for": 0.08}]})");
  EXPECT_TRUE(HeldFrames(8).empty());
  EXPECT_TRUE(downs.empty());

  // A dialog that comes up while the key is held ends the hold; the key coming up later adds nothing.
  engine.world().DestroyImmediate(backdrop);
  Play(R"({"events": [{"frame": )" + std::to_string(Time::frameCount() + 1) + R"(, "key": "F", "for": 0.2}]})");
  Tick();
  Tick();
  ASSERT_TRUE(engine.input().GetButton("Fire1"));
  MakeElement("Dialog", MakeCanvas("Dialogs", 5), {0, 0}, {1280, 720})->AddComponent<Image>();
  Tick();
  EXPECT_FALSE(engine.input().GetButton("Fire1"));
  EXPECT_TRUE(HeldFrames(12).empty());
  EXPECT_EQ(downs.size(), 1u);
  EXPECT_EQ(ups.size(), 1u);
}

TEST_F(ScriptedPointerTest, AButtonsKeyClicksItOnlyWhereAFingerCouldReachIt) {
  ok->key = KeyCode::C;
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int clicks;
  };
  const Case cases[] = {
      {"shown and uncovered", [] {}, 1},
      {"under a full-screen panel",
       [this] { MakeElement("Backdrop", canvas, {0, 0}, {1280, 720})->AddComponent<Image>(); }, 0},
      {"hidden", [this] { ok->gameObject()->SetActive(false); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (GameObject* old = GameObject::Find("/Canvas/Backdrop")) engine.world().DestroyImmediate(old);
    ok->gameObject()->SetActive(true);
    clicks = 0;
    c.arrange();
    LogCapture log;
    Play(R"({"events": [{"frame": )" + std::to_string(Time::frameCount() + 1) + R"(, "key": "C"}]})");
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(log.Count("click"), 0);  // a key that finds nothing to press says nothing
  }
  // Another key, or the key held on, clicks nothing more.
  clicks = 0;
  Play(R"({"events": [{"frame": )" + std::to_string(Time::frameCount() + 1) + R"(, "key": "V"}]})");
  engine.Tick(0.02f);
  engine.Tick(0.02f);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
