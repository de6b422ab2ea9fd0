// The "settings" block of a scene file reaches the scene; what a file leaves out keeps its default.

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/scene/scene.h"

namespace {

class SceneSettingsTest : public ContentFixture {};

TEST_F(SceneSettingsTest, GivenSettingsAreReadAndTheRestKeepDefaults) {
  LoadErrors errors;
  auto scene = Build(R"({"settings": {"gravity": [0, -20, 0], "fixedDeltaTime": 0.01,
                                      "navigation": {"agentRadius": 0.8, "agentMaxSlope": 30}},
                        "objects": []})",
                     errors);
  ASSERT_TRUE(scene) << errors.ToString();
  const SceneSettings& s = scene->settings;
  EXPECT_EQ(s.gravity, Vector3(0, -20, 0));
  EXPECT_FLOAT_EQ(s.fixedDeltaTime, 0.01f);
  EXPECT_FLOAT_EQ(s.navigation.agentRadius, 0.8f);
  EXPECT_FLOAT_EQ(s.navigation.agentMaxSlope, 30.0f);
  const NavigationSettings defaults;
  EXPECT_FLOAT_EQ(s.navigation.agentHeight, defaults.agentHeight);
  EXPECT_FLOAT_EQ(s.navigation.cellSize, defaults.cellSize);
}

}  // namespace
