// Sliders and filled images keep their values in range, whatever the game writes into them.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace {

// One row of the slider table. The test applies `min`, `max` and `wholeNumbers` first and `set`
// last, then compares `value()` with `expected`.
struct SliderCase {
  std::string name;
  float min, max;
  bool wholeNumbers;
  float set;
  float expected;
};

TEST_F(UiTest, SliderValueIsClampedToItsRangeAndRoundedForWholeNumbers) {
  const std::vector<SliderCase> cases = {
      {"inside", 0, 100, false, 42.5f, 42.5f},
      {"above", 0, 100, false, 150, 100},
      {"below", 0, 100, false, -3, 0},
      {"health bar over full", 0, 250, false, 260, 250},
      {"whole numbers round", 0, 10, true, 3.6f, 4},
      {"whole numbers clamp then round", 0, 10, true, 12.2f, 10},
      {"negative range", -5, -1, false, 0, -1},
      {"not a number counts as the minimum", 2, 8, false, std::numeric_limits<float>::quiet_NaN(), 2},
  };
  GameObject* canvas = MakeCanvas("Canvas");
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new slider for each row, so no range, rounding or value carries over from the row before.
    auto* slider = MakeElement(c.name, canvas, {0, 0}, {100, 20})->AddComponent<Slider>();
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.wholeNumbers);
    // Set after the range and the rounding flag, so the value meets both: with 0 to 10 and whole
    // numbers, 3.6 reads back as 4 and 12.2 as 10.
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
    EXPECT_GE(slider->normalizedValue(), 0.0f);
    EXPECT_LE(slider->normalizedValue(), 1.0f);
  }
}

TEST_F(UiTest, SliderReportsEachChangeOnceAndAShrinkingRangePullsTheValueIn) {
  auto* slider = MakeElement("Slider", MakeCanvas("Canvas"), {0, 0}, {100, 20})->AddComponent<Slider>();
  slider->SetMaxValue(100);
  std::vector<float> heard;
  int boundRuns = 0;
  slider->AddValueListener([&](float v) { heard.push_back(v); });
  // The listener without an argument must run as often as the one that receives the value, hence
  // three runs for three reported values.
  slider->onValueChanged.AddListener([&] { ++boundRuns; });

  slider->SetValue(80);
  slider->SetValue(80);   // no change, no report
  slider->SetValue(300);  // clamps to 100
  slider->SetValue(120);  // still 100
  // The value stands at 100 here, so lowering the maximum moves it to 50 and reports that like any
  // other change.
  slider->SetMaxValue(50);
  slider->SetValueWithoutNotify(10);
  EXPECT_EQ(heard, (std::vector<float>{80, 100, 50}));
  EXPECT_EQ(boundRuns, 3);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  // 10 in a range of 0 to 50 is 0.2.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
}

TEST_F(UiTest, DraggingAnInteractableSliderSetsItsValueFromThePointer) {
  GameObject* canvas = MakeCanvas("Canvas");
  auto* slider = MakeElement("Volume", canvas, {100, 100}, {200, 20})->AddComponent<Slider>();
  slider->SetMaxValue(10);
  auto* gauge = MakeElement("Gauge", canvas, {100, 200}, {200, 20})->AddComponent<Slider>();
  gauge->SetMaxValue(10);
  gauge->interactable = false;

  // x 150 is 50 units into a slider that starts at 100 and is 200 wide: a quarter of 0 to 10, so
  // 2.5. The press alone sets it, once the tick has delivered it.
  ui.PointerDown(0, {150, 110});
  Tick();
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  ui.PointerMove(0, {400, 300});  // past the end, and off the slider: it keeps following
  Tick();
  EXPECT_FLOAT_EQ(slider->value(), 10);
  ui.PointerUp(0, {400, 300});
  // Halfway along the gauge, where an interactable slider would read 5.
  ui.PointerDown(1, {200, 210});
  Tick();
  EXPECT_FLOAT_EQ(gauge->value(), 0) << "a HUD gauge is not the player's to drag";
}

// No range fields as in the slider table, since a fill always runs from 0 to 1.
struct FillCase {
  std::string name;
  float set;
  float expected;
};

TEST_F(UiTest, FillAmountStaysBetweenEmptyAndFull) {
  const std::vector<FillCase> cases = {
      {"half", 0.5f, 0.5f},
      {"over full, as a loading bar's last step leaves it", 1.0000001f + 0.05f, 1},
      {"below empty", -0.2f, 0},
      {"not a number", std::nanf(""), 0},
      {"infinite", std::numeric_limits<float>::infinity(), 1},
  };
  auto* image = MakeElement("Bar", MakeCanvas("Canvas"), {0, 0}, {100, 20})->AddComponent<Image>();
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    image->SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image->fillAmount(), c.expected);
  }
  // A bar filled in steps of 1/60 reaches full and stays there.
  image->SetFillAmount(0);
  // 70 steps add up to about 1.17, so the last ones push past full and each must be held at 1.
  for (int i = 0; i < 70; ++i) image->SetFillAmount(image->fillAmount() + 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
}

}  // namespace
