// Content validation over the real content folder and over a broken copy of it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "content_fixture.h"
#include "platform/content/validate.h"
#include "platform/scene/build_list.h"

namespace {

std::filesystem::path RealContent() {
  const char* dir = std::getenv("TRANSFORMER_CONTENT");
  return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

class ValidateTest : public ::testing::Test {
 protected:
  ValidateTest() { RegisterContentTestTypes(); }
};

TEST_F(ValidateTest, TheGamesContentIsValid) {
  ASSERT_FALSE(RealContent().empty()) << "TRANSFORMER_CONTENT names the source content folder (ctest sets it)";
  Content::SetRoot(RealContent());
  const LoadErrors errors = ValidateContent();
  EXPECT_TRUE(errors.empty()) << errors.ToString();

  LoadErrors listErrors;
  auto list = BuildList::Load(listErrors);
  ASSERT_TRUE(list) << listErrors.ToString();
  std::vector<std::string> names;
  for (const auto& scene : list->scenes()) names.push_back(scene.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Tap_to_play", "MainMenu", "BusSelection", "LevelSelect", "GamePlay"}));
  Content::SetRoot({});
}

TEST_F(ValidateTest, ABrokenCopyReportsEveryError) {
  ASSERT_FALSE(RealContent().empty());
  TestContentFolder copy;
  copy.CopyFrom(RealContent());
  copy.Write("scenes/MainMenu.json", R"({"objects": [{"name": "Canvas", "layer": "Menus"}]})");
  copy.Write("prefabs/spare.json", R"({"name": "Spare", "components": [{"type": "Nope"}]})");
  const LoadErrors errors = ValidateContent();
  ASSERT_EQ(errors.size(), 2u) << errors.ToString();
  EXPECT_EQ(errors.all()[0].ToString(), R"(scenes/MainMenu.json:/objects/0/layer: unknown layer "Menus")");
  EXPECT_EQ(errors.all()[1].ToString(), R"(prefabs/spare.json:/components/0/type: unknown component type "Nope")");
}

TEST_F(ValidateTest, ABrokenBuildListIsReported) {
  TestContentFolder copy;
  copy.CopyFrom(RealContent());
  copy.Write("build.json", R"({"scenes": ["scenes/MainMenu.json", "scenes/Missing.json"]})");
  const LoadErrors errors = ValidateContent();
  ASSERT_EQ(errors.size(), 1u) << errors.ToString();
  EXPECT_EQ(errors.front().ToString(),
            R"(build.json:/scenes/1: scene file "scenes/Missing.json": no such file in the content folder)");
}

}  // namespace
