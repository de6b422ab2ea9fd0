// Content validation: every scene of the build list and every prefab, all errors reported.
// (The game's own content folder is validated through the game binary, which knows every type:
// tests/integration/command_line_test.cpp.)

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/validate.h"
#include "platform/scene/build_list.h"

namespace {

class ValidateTest : public ::testing::Test {
 protected:
  ValidateTest() {
    RegisterContentTestTypes();
    folder_.Write("build.json", R"({"scenes": ["scenes/Tap_to_play.json", "scenes/MainMenu.json"]})");
    folder_.Write("scenes/Tap_to_play.json", R"({"objects": [{"name": "Canvas"}]})");
    folder_.Write("scenes/MainMenu.json", R"({"objects": [{"name": "Canvas", "layer": "UI"}]})");
    folder_.Write("prefabs/spare.json", R"({"name": "Spare"})");
  }
  TestContentFolder folder_;
};

TEST_F(ValidateTest, AValidFolderHasNoErrors) {
  const LoadErrors errors = ValidateContent();
  EXPECT_TRUE(errors.empty()) << errors.ToString();
}

TEST_F(ValidateTest, ABrokenCopyReportsEveryError) {
  folder_.Write("scenes/MainMenu.json", R"({"objects": [{"name": "Canvas", "layer": "Menus"}]})");
  folder_.Write("prefabs/spare.json", R"({"name": "Spare", "components": [{"type": "Nope"}]})");
  const LoadErrors errors = ValidateContent();
  ASSERT_EQ(errors.size(), 2u) << errors.ToString();
  EXPECT_EQ(errors.all()[0].ToString(), R"(scenes/MainMenu.json:/objects/0/layer: unknown layer "Menus")");
  EXPECT_EQ(errors.all()[1].ToString(), R"(prefabs/spare.json:/components/0/type: unknown component type "Nope")");
}

TEST_F(ValidateTest, ABrokenBuildListIsReported) {
  folder_.Write("build.json", R"({"scenes": ["scenes/MainMenu.json", "scenes/Missing.json"]})");
  const LoadErrors errors = ValidateContent();
  ASSERT_EQ(errors.size(), 1u) << errors.ToString();
  EXPECT_EQ(errors.front().ToString(),
            R"(build.json:/scenes/1: scene file "scenes/Missing.json": no such file in the content folder)");
}

}  // namespace
