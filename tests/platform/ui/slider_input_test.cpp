// A slider set by path (input scripts, recorded sessions) behaves as the player's drag: the value
// changes and its listeners run on that frame, before the game's Update reads it.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/script.h"
#include "platform/time/time.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace {

// What the game saw of the volume slider: each change heard, and the value each Update read.
class VolumeReader : public Script {
 public:
  Ref<Slider> slider;
  std::vector<std::pair<long, float>> seenInUpdate;
  void Update() override {
    if (slider) seenInUpdate.emplace_back(Time::frameCount(), slider->value());
  }
};

class SliderInputTest : public UiTest {
 protected:
  SliderInputTest() {
    canvas = MakeCanvas("Canvas");
    volume = MakeElement("Volume", canvas, {100, 100}, {200, 20})->AddComponent<Slider>();
    volume->SetMaxValue(10);
    volume->SetValueWithoutNotify(2);
    volume->AddValueListener([this](float v) { heard.emplace_back(Time::frameCount(), v); });
    reader = engine.world().CreateGameObject("Reader")->AddComponent<VolumeReader>();
    reader->slider = volume;
  }

  GameObject* canvas = nullptr;
  Slider* volume = nullptr;
  VolumeReader* reader = nullptr;
  std::vector<std::pair<long, float>> heard;
};

using Seen = std::vector<std::pair<long, float>>;

TEST_F(SliderInputTest, AScriptedSlideChangesTheValueOnItsFrameBeforeUpdate) {
  LoadErrors errors;
  std::optional<InputScript> script = InputScript::Parse(
      R"({"events": [{"frame": 2, "slide": "/Canvas/Volume", "value": 7.5},
                     {"frame": 3, "slide": "/Canvas/Volume", "value": 7.5},
                     {"frame": 4, "slide": "/Canvas/Volume", "value": 40}]})",
      "slides.json", errors);
  ASSERT_TRUE(script) << errors.ToString();
  engine.SetInputScript(std::move(*script));
  Tick(5);
  EXPECT_EQ(heard, (Seen{{2, 7.5f}, {4, 10.0f}})) << "the same value again is no change; a value past the end clamps";
  EXPECT_EQ(reader->seenInUpdate, (Seen{{1, 2.0f}, {2, 7.5f}, {3, 7.5f}, {4, 10.0f}, {5, 10.0f}}));
}

TEST_F(SliderInputTest, ASlideTakesTheSameValueAsADragToThatSpot) {
  // A quarter of the way along: the drag gives 2.5, so a slide to 2.5 must be heard the same way.
  ui.PointerDown(0, {150, 110});
  ui.PointerUp(0, {150, 110});
  Tick();
  volume->SetValueWithoutNotify(2);
  engine.Slide("/Canvas/Volume", 2.5f);
  Tick();
  EXPECT_EQ(heard, (Seen{{1, 2.5f}, {2, 2.5f}}));
}

TEST_F(SliderInputTest, SlidesAndClicksOfOneFrameRunInTheOrderQueued) {
  int resets = 0;
  MakeButton("Reset", canvas, {400, 100}, {100, 40}, resets)->onClick.AddListener([this] { volume->SetValue(0); });
  engine.Slide("/Canvas/Volume", 6);
  engine.Click("/Canvas/Reset");
  Tick();
  EXPECT_FLOAT_EQ(volume->value(), 0);
  engine.Click("/Canvas/Reset");
  engine.Slide("/Canvas/Volume", 6);
  Tick();
  EXPECT_FLOAT_EQ(volume->value(), 6);
  EXPECT_EQ(resets, 2);
}

struct BadSlide {
  std::string name;
  std::string path;
  std::string message;  // part of the logged line
  bool isError;         // an error, or only a note that the control is locked
};

TEST_F(SliderInputTest, ASlideThatCannotWorkChangesNothingAndSaysWhy) {
  int clicks = 0;
  MakeButton("Ok", canvas, {400, 100}, {100, 40}, clicks);
  MakeElement("Off", canvas, {100, 300}, {200, 20})->AddComponent<Slider>()->SetEnabled(false);
  auto* locked = MakeElement("Locked", canvas, {100, 400}, {200, 20})->AddComponent<Slider>();
  locked->interactable = false;
  locked->AddValueListener([this](float v) { heard.emplace_back(Time::frameCount(), v); });

  const std::vector<BadSlide> cases = {
      {"nothing there", "/Canvas/Nope", "slide /Canvas/Nope at frame 1: no active object there", true},
      {"not a scene path", "Canvas/Volume", "slide Canvas/Volume at frame 2: no active object there", true},
      {"a button", "/Canvas/Ok", "slide /Canvas/Ok at frame 3: no control there takes a value", true},
      {"a disabled slider", "/Canvas/Off", "slide /Canvas/Off at frame 4: nothing at its centre (200, 310) takes the pointer", true},
      {"a slider that is not interactable", "/Canvas/Locked", "slide: /Canvas/Locked is not interactable now", false},
  };
  for (const BadSlide& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    engine.Slide(c.path, 5);
    Tick();
    EXPECT_TRUE(c.isError ? log.ContainsError(c.message) : log.Contains(c.message)) << c.message;
  }
  EXPECT_TRUE(heard.empty());
  EXPECT_FLOAT_EQ(volume->value(), 2);
  EXPECT_FLOAT_EQ(locked->value(), 0);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
