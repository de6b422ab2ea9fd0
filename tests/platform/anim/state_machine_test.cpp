// Transitions, exit times, any-state transitions, cross-fades and normalised time.

#include <functional>

#include "anim_fixture.h"

namespace {

// Drives one animator through a small state graph and checks which state it is in, how far it has
// played and how the bone is turned. The controller built here has a way out of Idle for each kind
// of condition, a looping or one-shot clip in each state, and an any-state transition to Death.
// Tests set parameters or call CrossFade or Play, then Tick in steps of 0.02 s; parameters take
// effect on the next Tick, while a zero-length CrossFade and Play act at once. Each clip turns the
// bone by its own angle, so BoneYaw tells which poses are mixed.
std::string StateMachineController() {
  return R"({
    "parameters": [{"name": "go", "type": "bool"}, {"name": "jump", "type": "trigger"},
                   {"name": "speed", "type": "float"}, {"name": "mode", "type": "int"},
                   {"name": "dead", "type": "bool"}, {"name": "late", "type": "bool"}],
    "layers": [{"name": "Base", "defaultState": "Idle",
      "states": [
        {"name": "Idle", "clip": )" + TurnClip(1, 90, true) + R"(, "transitions": [
          {"to": "Walk", "conditions": [{"parameter": "go", "mode": "if"}]},
          {"to": "Jump", "conditions": [{"parameter": "jump", "mode": "if"}]},
          {"to": "Run", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.5}]},
          {"to": "Special", "conditions": [{"parameter": "mode", "mode": "equals", "threshold": 2}]},
          {"to": "Late", "exitTime": 0.5, "conditions": [{"parameter": "late", "mode": "if"}]}]},
        {"name": "Walk", "clip": )" + TurnClip(1, 10, true) + R"(, "transitions": [
          {"to": "Idle", "conditions": [{"parameter": "go", "mode": "ifNot"}]}]},
        {"name": "Jump", "clip": )" + TurnClip(0.5, 45) + R"(, "transitions": [{"to": "Idle", "exitTime": 1}]},
        {"name": "Run", "clip": )" + TurnClip(1, 20, true) + R"(},
        {"name": "Special", "clip": )" + TurnClip(1, 30, true) + R"(},
        {"name": "Late", "clip": )" + TurnClip(1, 40, true) + R"(},
        {"name": "Death", "clip": )" + TurnClip(1, 180) + R"(}],
      "anyStateTransitions": [{"to": "Death", "conditions": [{"parameter": "dead", "mode": "if"}]}]}]})";
}

class StateMachineTest : public AnimTest {
 protected:
  StateMachineTest() { animator = MakeAnimated(ControllerFrom(StateMachineController())); }
  // Looks at the current state of layer 0 only; during a cross-fade that is still the state being
  // left.
  bool In(const std::string& state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
  Animator* animator = nullptr;
};

struct TransitionCase {
  const char* name;
  // Applied to an animator resting in Idle, just before a single Tick.
  std::function<void(Animator&)> set;
  const char* expected;
};

TEST_F(StateMachineTest, ConditionsPickTheTransition) {
  // The last two cases are about priority. With go and speed both matching, Walk wins because it
  // is listed before Run; with go and dead both set, the any-state transition beats Idle's own.
  const TransitionCase cases[] = {
      {"nothing set stays", [](Animator&) {}, "Idle"},
      {"bool if", [](Animator& a) { a.SetBool("go", true); }, "Walk"},
      {"trigger", [](Animator& a) { a.SetTrigger("jump"); }, "Jump"},
      {"float below threshold", [](Animator& a) { a.SetFloat("speed", 0.4f); }, "Idle"},
      {"float above threshold", [](Animator& a) { a.SetFloat("speed", 0.6f); }, "Run"},
      {"int equal", [](Animator& a) { a.SetInteger("mode", 2); }, "Special"},
      {"int not equal", [](Animator& a) { a.SetInteger("mode", 1); }, "Idle"},
      {"first matching transition wins", [](Animator& a) { a.SetBool("go", true), a.SetFloat("speed", 1); }, "Walk"},
      {"any-state transition first", [](Animator& a) { a.SetBool("go", true), a.SetBool("dead", true); }, "Death"},
  };
  for (const TransitionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears state and parameters left by the case before. Passing through null makes sure of it,
    // since setting the controller already in place would change nothing.
    animator->SetController(nullptr);
    animator->SetController(ControllerFrom(StateMachineController()));
    ASSERT_TRUE(In("Idle"));
    c.set(*animator);
    Tick();
    EXPECT_TRUE(In(c.expected));
  }
}

TEST_F(StateMachineTest, TriggerIsConsumedByItsTransition) {
  animator->SetTrigger("jump");
  EXPECT_TRUE(animator->GetBool("jump"));
  Tick();
  EXPECT_TRUE(In("Jump"));
  // The trigger resets itself when its transition is taken; otherwise Jump would start again as
  // soon as it returned to Idle.
  EXPECT_FALSE(animator->GetBool("jump"));
}

TEST_F(StateMachineTest, BoolTransitionGoesBackWhenCleared) {
  animator->SetBool("go", true);
  Tick();
  ASSERT_TRUE(In("Walk"));
  animator->SetBool("go", false);
  Tick();
  EXPECT_TRUE(In("Idle"));
}

TEST_F(StateMachineTest, ExitTimeWaitsForTheEndOfTheClip) {
  animator->SetTrigger("jump");
  Tick();
  ASSERT_TRUE(In("Jump"));
  // The Tick that enters Jump adds no time to it, so 24 more give 0.48 / 0.5 = 0.96. The next one
  // reaches the exit time of 1.
  Tick(24);  // 0.48 s of a 0.5 s clip
  EXPECT_TRUE(In("Jump"));
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.96f, 1e-4f);
  Tick();
  EXPECT_TRUE(In("Idle"));
}

TEST_F(StateMachineTest, ExitTimeBelowOneComesRoundInEveryLoop) {
  Tick(60);  // Idle at 1.2 of its looping second: past 0.5 in the first loop, at 0.2 of the second
  // Set only after 0.5 has gone by, so the transition has to wait for 1.5, the same point in the
  // second loop. The ticks below bring the time to 1.22, 1.48 and then 1.52.
  animator->SetBool("late", true);
  Tick();
  EXPECT_TRUE(In("Idle"));
  Tick(13);  // 1.48
  EXPECT_TRUE(In("Idle"));
  Tick(2);  // 1.52
  EXPECT_TRUE(In("Late"));
}

TEST_F(StateMachineTest, AnyStateTransitionLeavesEveryState) {
  animator->SetBool("go", true);
  Tick();
  ASSERT_TRUE(In("Walk"));
  // This leaves from Walk, whereas the table above took the same transition from Idle. Both go and
  // dead stay set from here on.
  animator->SetBool("dead", true);
  Tick();
  EXPECT_TRUE(In("Death"));
  // It does not go to itself again: the state keeps running.
  Tick(10);
  EXPECT_TRUE(In("Death"));
  // dead is still true, so a transition into the same state would match on each Tick and hold the
  // time near 0. Ten ticks at 0.2 show it doesn't happen.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
}

TEST_F(StateMachineTest, CrossFadeOfZeroSwitchesAtOnce) {
  animator->CrossFade("Death", 0);
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Death"));
  // IsName accepts the bare state name as well as the one with the layer in front.
  EXPECT_TRUE(info.IsName("Base.Death"));
  EXPECT_FALSE(info.IsName("Idle"));
  EXPECT_EQ(info.normalizedTime, 0);
  EXPECT_FALSE(animator->IsInTransition(0));
  // With no fade running there is no next state, which shows as an info that isn't valid.
  EXPECT_FALSE(animator->GetNextAnimatorStateInfo(0).valid());
}

TEST_F(StateMachineTest, CrossFadeBlendsOverItsDuration) {
  Tick(50);  // Idle at 1.0 (a full loop: its pose is back at 0 degrees)
  // Until the fade ends, Idle stays the current state and Special is the next one, with both
  // clocks running.
  animator->CrossFade("Special", 0.2f);
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(In("Idle"));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Special"));
  Tick(5);  // half way: Idle at 0.1 s (9 degrees), Special at 0.1 s (3 degrees)
  // 0.1 s of a 0.2 s fade gives each state half the weight: 4.5 + 1.5 = 6 degrees.
  EXPECT_NEAR(BoneYaw(), 0.5f * 9 + 0.5f * 3, 0.05f);
  // Ten ticks complete the 0.2 s, and Special moves from next to current.
  Tick(5);
  EXPECT_TRUE(In("Special"));
  EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(StateMachineTest, NormalizedTimeKeepsGrowingPastTheEnd) {
  struct Case {
    const char* state;
    int frames;
    float normalized;
    float yaw;
  };
  const Case cases[] = {
      {"Death", 25, 0.5f, 90},      // half of a clip that does not loop
      {"Death", 50, 1.0f, 180},     // at its end
      {"Death", 75, 1.5f, 180},     // past its end: time grows, the pose holds the last key
      {"Special", 75, 1.5f, 15},    // a looping clip plays its second pass
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " after " + std::to_string(c.frames) + " frames");
    // Starts the state from 0 even when it is already playing, which the repeated Death cases rely
    // on. Play without a time, tested below, keeps the clock instead.
    animator->CrossFade(c.state, 0);
    Tick(c.frames);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalized, 1e-4f);
    // For Special, 1.5 is the middle of the second pass, so half of 30 degrees; Death stays at its
    // full 180.
    EXPECT_NEAR(BoneYaw(), c.yaw, 0.05f);
  }
}

TEST_F(StateMachineTest, PlayKeepsTheTimeOfTheStateAlreadyPlaying) {
  Tick(10);
  animator->Play("Idle");
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
  // The second argument is the layer and the third a normalised time, which moves the clock even
  // though Idle is already playing.
  animator->Play("Idle", 0, 0.75f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4f);
  animator->Play(Animator::StringToHash("Run"));
  EXPECT_TRUE(In("Run"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST_F(StateMachineTest, SpeedScalesTime) {
  animator->speed = 2;
  Tick(10);
  // 10 ticks * 0.02 s * speed 2 = 0.4 s of a one-second clip.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
  animator->SetEnabled(false);
  Tick(10);
  animator->SetEnabled(true);  // enabling starts afresh
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST_F(StateMachineTest, UnknownStateIsReportedAndChangesNothing) {
  LogCapture log;
  animator->CrossFade("Nowhere", 0);
  animator->Play("Nowhere");
  EXPECT_TRUE(In("Idle"));
  // One line for each call: repeats of the same unknown name are not merged.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.ContainsError("no state \"Nowhere\""));
}

TEST_F(StateMachineTest, BlendTreeWeighsItsChildrenByTheParameter) {
  // The second and third clips have a single key and the first turns by 0 degrees, so the poses
  // don't change with time. The yaw then depends on the weights alone, and one Tick per case is
  // enough.
  animator->SetController(ControllerFrom(R"({
    "parameters": [{"name": "forward", "type": "float"}],
    "layers": [{"states": [{"name": "Move", "blendTree": {"type": "1D", "parameter": "forward", "children": [
      {"clip": )" + TurnClip(1, 0) + R"(, "threshold": 0},
      {"clip": {"length": 1, "tracks": [{"path": "Bone", "rotation": [{"time": 0, "value": [0, 40, 0]}]}]}, "threshold": 1},
      {"clip": {"length": 1, "tracks": [{"path": "Bone", "rotation": [{"time": 0, "value": [0, 80, 0]}]}]}, "threshold": 2}]}}]}]})"));
  const struct {
    float forward;
    // Between two thresholds the weights are linear: 1.5 is half of 40 plus half of 80, so 60.
    // Below 0 and above 2 the end child is used alone, so -1 gives 0 and 5 gives 80.
    float yaw;
  } cases[] = {{-1, 0}, {0, 0}, {0.5f, 20}, {1, 40}, {1.5f, 60}, {2, 80}, {5, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.forward);
    animator->SetFloat("forward", c.forward);
    Tick();
    EXPECT_NEAR(BoneYaw(), c.yaw, 0.05f);
  }
}

}  // namespace
