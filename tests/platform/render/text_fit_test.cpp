// The text-fit check measures with the game's face as the painter lays text out: a text fits when
// its wrapped lines are no wider than its box and, one font size each, no taller.

#include <gtest/gtest.h>

#include <string>

#include "platform/content/test_content_folder.h"
#include "platform/content/scene_builder.h"
#include "platform/render/renderer.h"
#include "platform/render/text_fit.h"
#include "platform/scene/scene.h"
#include "platform/services/register_services_types.h"

namespace {

struct FitCase {
  const char* name;
  std::string text;
  float fontSize, width, height;
  std::string why;  // the start of the reason, "" when it fits
};

class TextFit : public ::testing::TestWithParam<FitCase> {
 protected:
  static TextFitCheck& Check() {
    static TextFitCheck check(RendererOptions{}.defaultFont);
    return check;
  }
};

TEST_P(TextFit, MeasuresWithTheGamesFace) {
  const FitCase& c = GetParam();
  const std::string why = Check().Misfit(c.text, c.fontSize, c.width, c.height);
  if (c.why.empty()) EXPECT_EQ(why, "");
  else EXPECT_EQ(why.substr(0, c.why.size()), c.why) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFit,
    ::testing::Values(FitCase{"OneShortLine", "PLAY", 34, 320, 76, ""},
                      FitCase{"AWordWiderThanTheBox", "TRANSFORMATION", 40, 120, 200, "\"TRANSFORMATION\" is "},
                      FitCase{"WrapsIntoTheHeight", "one two three four", 20, 90, 100, ""},
                      FitCase{"WrapsPastTheHeight", "one two three four", 20, 90, 30, "2 line(s) of 20 px need 40 px"},
                      FitCase{"ExactlyOneLineHigh", "Go", 30, 200, 30, ""},
                      FitCase{"BreaksOnlyAtItsOwnLineBreaks", "a\nb\nc", 30, 200, 80, "3 line(s) of 30 px need 90 px"}),
    [](const auto& info) { return std::string(info.param.name); });

// The widths grow with the size of the text: twice the size is about twice as wide.
TEST_F(TextFit, AWordTwiceTheSizeNeedsAboutTwiceTheWidth) {
  float narrowest = 0;
  for (float width = 10; width < 400 && narrowest == 0; width += 1)
    if (Check().Misfit("GARAGE", 20, width, 100).empty()) narrowest = width;
  ASSERT_GT(narrowest, 0);
  EXPECT_TRUE(Check().Misfit("GARAGE", 40, narrowest * 2 + 2, 100).empty());
  EXPECT_FALSE(Check().Misfit("GARAGE", 40, narrowest * 2 - 6, 100).empty());
}

TEST_F(TextFit, FindsTheTextsOfASceneThatOverflowActiveOrNot) {
  RegisterServicesTypes();
  TestContentFolder folder;
  folder.Write("scenes/Menu.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fits", "components": [{"type": "RectTransform", "sizeDelta": [300, 60]}, {"type": "Text", "text": "PLAY", "fontSize": 30}]},
    {"name": "Hidden", "active": false, "children": [
      {"name": "TooLong", "components": [{"type": "RectTransform", "sizeDelta": [100, 30]},
                                          {"type": "Text", "text": "a long line of words", "fontSize": 24}]}]}]}]})");
  LoadErrors errors;
  const std::unique_ptr<Scene> scene = BuildScene("scenes/Menu.json", "Menu", -1, errors);
  ASSERT_TRUE(scene) << errors.ToString();
  const std::vector<TextOverflow> overflows = Check().Overflows(*scene);
  ASSERT_EQ(overflows.size(), 1u);
  EXPECT_EQ(overflows[0].object, "/Canvas/Hidden/TooLong");
  EXPECT_EQ(overflows[0].text, "a long line of words");
}

}  // namespace
