// Finding a component by its registered type, as links, prefab overrides and the inspector do.

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/registry.h"

namespace {

using RegistryLookupTest = ContentFixture;

TEST_F(RegistryLookupTest, FindsTheFirstComponentOfExactlyThatType) {
  LoadErrors errors;
  std::unique_ptr<Scene> scene = Build(R"({"objects": [
    {"name": "Robot", "components": [{"type": "Gauge"}, {"type": "Health", "lives": 7}, {"type": "Health", "lives": 9}]},
    {"name": "Empty"}]})", errors);
  ASSERT_TRUE(scene) << errors.ToString();
  const TypeDescription* health = Registry::Global().FindComponent("Health");
  const TypeDescription* recorder = Registry::Global().FindComponent("Recorder");
  // Both descriptions are dereferenced below, so a type that is not registered must stop the test
  // here.
  ASSERT_TRUE(health && recorder);

  GameObject& robot = *scene->FindPath("/Robot");
  auto* found = dynamic_cast<Health*>(FindComponentOfType(robot, *health));
  ASSERT_NE(found, nullptr);
  // Robot carries two Health components after a Gauge; the one listed first, with 7 lives, must
  // win over the one with 9.
  EXPECT_EQ(found->lives, 7);
  // Recorder is a registered type that Robot lacks, so the lookup gives null instead of some other
  // component.
  EXPECT_EQ(FindComponentOfType(robot, *recorder), nullptr);
  EXPECT_EQ(FindComponentOfType(*scene->FindPath("/Empty"), *health), nullptr);
}

}  // namespace
