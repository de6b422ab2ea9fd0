// Parameters: damping, hashes, unknown names and kinds, and swapping controllers.

#include "anim_fixture.h"

namespace {

// Checks how an Animator stores, damps and guards its parameters, and what happens to them when
// the controller changes. ParametersTest gives each test a new animator on this controller, whose
// defaults mostly differ from zero and false so that a lost default shows up. Values are set by
// name or by hash and read back at once, mostly without a Tick. ControllerSwapTest builds its own
// controllers and ticks them, because there the playing state and the bone matter too.
const char* kParameters = R"({
  "parameters": [{"name": "forward", "type": "float", "default": 0.25}, {"name": "aiming", "type": "bool", "default": true},
                 {"name": "weaponType", "type": "int", "default": 3}, {"name": "hit", "type": "trigger"}],
  "layers": [{"states": [{"name": "Idle"}]}]})";

class ParametersTest : public AnimTest {
 protected:
  // Runs before each test, so changes made by one test don't reach the next. The pointer is only
  // borrowed: nothing here deletes it.
  ParametersTest() { animator = MakeAnimated(ControllerFrom(kParameters)); }
  Animator* animator = nullptr;
};

TEST_F(ParametersTest, StartAtTheirDefaults) {
  EXPECT_FLOAT_EQ(animator->GetFloat("forward"), 0.25f);
  EXPECT_TRUE(animator->GetBool("aiming"));
  EXPECT_EQ(animator->GetInteger("weaponType"), 3);
  // A trigger can be read with GetBool, and without a default it starts unset.
  EXPECT_FALSE(animator->GetBool("hit"));
}

TEST_F(ParametersTest, NamesAndHashesReachTheSameValue) {
  // Writing by hash and reading by name, and the other way round below, would fail if the two kept
  // separate values.
  animator->SetFloat(Animator::StringToHash("forward"), 0.7f);
  EXPECT_FLOAT_EQ(animator->GetFloat("forward"), 0.7f);
  animator->SetInteger("weaponType", 5);
  EXPECT_EQ(animator->GetInteger(Animator::StringToHash("weaponType")), 5);
  animator->SetBool(Animator::StringToHash("aiming"), false);
  EXPECT_FALSE(animator->GetBool("aiming"));
  animator->SetTrigger(Animator::StringToHash("hit"));
  EXPECT_TRUE(animator->GetBool("hit"));
  animator->ResetTrigger("hit");
  EXPECT_FALSE(animator->GetBool("hit"));
}

TEST_F(ParametersTest, DampedFloatConvergesWithoutOvershoot) {
  // The overload without damping drops the 0.25 default, so the curve checked below starts exactly
  // at 0.
  animator->SetFloat("forward", 0);
  float previous = 0;
  for (int frame = 1; frame <= 50; ++frame) {
    // Target 1, smoothing time 0.2 s, step 0.02 s. The step is passed in, so the value advances
    // with each call and no Tick is needed.
    animator->SetFloat("forward", 1, 0.2f, 0.02f);
    const float value = animator->GetFloat("forward");
    EXPECT_GE(value, previous) << "frame " << frame;
    EXPECT_LE(value, 1.0f) << "frame " << frame;
    previous = value;
    // A critically damped spring with a 0.2 s smoothing time is about 60 % there after 0.2 s.
    if (frame == 10) {
      // With x = 2 * 0.2 / 0.2 = 2, the spring has covered 1 - (1 + x) * exp(-x) = 1 - 3 * 0.1353
      // = 0.594 of the way.
      EXPECT_NEAR(value, 0.594f, 0.03f);
    }
  }
  EXPECT_GT(previous, 0.995f);
  // Releasing the target: it decays back toward 0 the same way.
  for (int frame = 0; frame < 50; ++frame) animator->SetFloat("forward", 0, 0.2f, 0.02f);
  EXPECT_LT(animator->GetFloat("forward"), 0.005f);
}

TEST_F(ParametersTest, DampingTimeZeroSetsAtOnce) {
  animator->SetFloat("forward", 0.9f, 0, 0.02f);
  EXPECT_FLOAT_EQ(animator->GetFloat("forward"), 0.9f);
}

TEST_F(ParametersTest, UnknownOrMismatchedParameterWritesOneLineAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(Animator&)> call;
    const char* message;
  };
  // The rejected values differ from the defaults: had SetFloat("aiming", 0) been converted, aiming
  // would turn false and the checks below would notice.
  const Case cases[] = {
      {"unknown float", [](Animator& a) { a.SetFloat("sprint", 1); }, "no parameter \"sprint\""},
      {"unknown damped float", [](Animator& a) { a.SetFloat("sprint", 1, 0.1f, 0.02f); }, "no parameter \"sprint\""},
      {"unknown hash", [](Animator& a) { a.SetBool(Animator::StringToHash("crouch"), true); }, "no parameter with hash"},
      {"bool set as float", [](Animator& a) { a.SetFloat("aiming", 0); }, "\"aiming\" is a bool, not a float"},
      {"float set as int", [](Animator& a) { a.SetInteger("forward", 2); }, "\"forward\" is a float, not an int"},
      {"trigger set as bool", [](Animator& a) { a.SetBool("hit", true); }, "\"hit\" is a trigger, not a bool"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so the count of one line covers this call alone.
    LogCapture log;
    c.call(*animator);
    // Must stop the test on failure, since lines()[0] is read in the next check's message.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.ContainsError(c.message)) << log.lines()[0].text;
    EXPECT_FLOAT_EQ(animator->GetFloat("forward"), 0.25f);
    EXPECT_TRUE(animator->GetBool("aiming"));
    EXPECT_EQ(animator->GetInteger("weaponType"), 3);
    EXPECT_FALSE(animator->GetBool("hit"));
  }
}

TEST_F(ParametersTest, WithoutAControllerCallsAreQuiet) {
  // A null controller is allowed and leaves no layers; the calls below then name things that don't
  // exist, yet log nothing.
  animator->SetController(nullptr);
  LogCapture log;
  animator->SetFloat("forward", 1);
  animator->CrossFade("Idle", 0);
  Tick();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(animator->layerCount(), 0);
}

class ControllerSwapTest : public AnimTest {};

TEST_F(ControllerSwapTest, SameControllerIsANoOpAndAnotherStartsFresh) {
  auto walk = ControllerFrom(R"({"parameters": [{"name": "forward", "type": "float"}],
    "layers": [{"states": [{"name": "Idle", "clip": )" + TurnClip(1, 90, true) + R"(},
                           {"name": "Walk", "clip": )" + TurnClip(1, 90, true) + R"(}]}]})");
  auto fly = ControllerFrom(R"({"parameters": [{"name": "forward", "type": "float", "default": 0.5}],
    "layers": [{"states": [{"name": "Hover", "clip": )" + TurnClip(2, 90, true) + R"(}]}]})");
  Animator* animator = MakeAnimated(walk);
  // Moves away from the default state and the default value, so that a restart would be visible.
  // Ten ticks of 0.02 s then make 0.2 of a one-second clip.
  animator->CrossFade("Walk", 0);
  animator->SetFloat("forward", 1);
  Tick(10);

  animator->SetController(walk);  // as the shooter does every frame
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(animator->GetFloat("forward"), 1);

  animator->SetController(fly);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hover"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  // Both controllers have a parameter called forward, but the value 1 is not carried over: the new
  // controller's default applies.
  EXPECT_FLOAT_EQ(animator->GetFloat("forward"), 0.5f);
  // 50 ticks are one second, half of the two-second clip, hence half of its 90 degrees.
  Tick(50);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  EXPECT_NEAR(BoneYaw(), 45, 0.05f);

  // Going back does not restore Walk. Idle comes first in the list, and no defaultState is given.
  animator->SetController(walk);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(ControllerSwapTest, NoControllerLeavesTheBonesWhereTheyAre) {
  Animator* animator = MakeAnimated(ControllerFrom(R"({"layers": [{"states": [{"name": "Idle", "clip": )" +
                                                   TurnClip(1, 90, true) + R"(}]}]})"));
  Tick(25);
  const float yaw = BoneYaw();
  EXPECT_NEAR(yaw, 45, 0.05f);
  animator->SetController(nullptr);
  // Had the clip kept running, these ten ticks would have taken the bone from 45 to 63 degrees.
  Tick(10);
  EXPECT_NEAR(BoneYaw(), yaw, 1e-3f);
}

}  // namespace
