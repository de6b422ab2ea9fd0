// Bound calls made in code rather than read from a file: looked up by method name on each call.

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/bound_event.h"
#include "platform/core/log.h"

namespace {

using BoundCallInCodeTest = ContentFixture;

// The binding is filled by hand, so no load step has checked it and Call itself must refuse a bad
// argument or method. One binding is changed between calls, and each refusal must return false,
// log an error and leave health->calls as it was.
TEST_F(BoundCallInCodeTest, CallsByNameAndRefusesWhatDoesNotFit) {
  Scene& scene = Run(R"({"objects": [{"name": "Target", "components": [{"type": "Health"}]}]})");
  Health* health = scene.FindPath("/Target")->GetComponent<Health>();

  MethodBinding binding;
  binding.target = health;
  binding.method = "Damage";
  binding.argument = 4;
  EXPECT_TRUE(binding.Call());
  EXPECT_EQ(health->calls, (std::vector<std::string>{"Damage 4"}));

  LogCapture log;
  binding.argument = std::string("four");
  EXPECT_FALSE(binding.Call());
  EXPECT_TRUE(log.ContainsError("bound call: Damage takes"));
  // The argument is still the string "four" here, yet the error must be about the unknown method.
  binding.method = "Explode";
  EXPECT_FALSE(binding.Call());
  EXPECT_TRUE(log.ContainsError("has no registered method \"Explode\""));
  EXPECT_EQ(health->calls.size(), 1u);
}

using BoundCallFromFileTest = ContentFixture;

TEST_F(BoundCallFromFileTest, ATargetRepointedToAnotherTypeIsLookedUpByNameAgain) {
  Scene& scene = Run(R"({"objects": [
    {"name": "Target", "components": [{"type": "Health"}]},
    {"name": "Dial", "components": [{"type": "Gauge",
      "onFire": [{"target": {"ref": "/Target", "component": "Health"}, "method": "Damage", "arg": 2}]}]}]})");
  Gauge* dial = scene.FindPath("/Dial")->GetComponent<Gauge>();
  Health* health = scene.FindPath("/Target")->GetComponent<Health>();
  ASSERT_EQ(dial->onFire.bindings.size(), 1u);
  // A reference, so the new target below lands in the Gauge's own binding and not in a copy.
  MethodBinding& binding = dial->onFire.bindings[0];
  // This call must succeed first: it shows the binding works on Health, so the later refusal comes
  // from the changed target alone.
  EXPECT_TRUE(binding.Call());
  EXPECT_EQ(health->calls, (std::vector<std::string>{"Damage 2"}));

  // Health's method checked at load must not run on a Gauge.
  binding.target = dial;
  LogCapture log;
  EXPECT_FALSE(binding.Call());
  EXPECT_TRUE(log.ContainsError("has no registered method \"Damage\""));
  EXPECT_EQ(health->calls.size(), 1u);
}

}  // namespace
