// The root-motion pass (OnAnimatorMove, applyRootMotion) and clip events.

#include "anim_fixture.h"
#include "platform/content/registry.h"
#include "platform/core/script.h"

namespace {

// One second walking 2 units forward along the root track (path ""), and a quarter turn.
const char* kWalk = R"({"layers": [{"states": [{"name": "Walk", "clip": {"length": 1, "loop": true, "tracks": [
  {"path": "", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 2]}],
               "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]}}]}]})";

class MoveTaker : public Script {
 public:
  int calls = 0;
  Vector3 total{0.0f};
  void OnAnimatorMove() override {
    ++calls;
    total += GetComponent<Animator>()->deltaPosition();
  }
};

class RootMotionTest : public AnimTest {};

TEST_F(RootMotionTest, AppliedToTheObjectWhenAsked) {
  Animator* a = MakeAnimated(ControllerFrom(kWalk));
  a->applyRootMotion = true;
  Tick(25);
  const Transform* t = a->transform();
  // Half a second: an eighth of a turn, and one unit walked along an arc that bends to the right
  // (radius 4/pi), so the object sits a chord of 2 r sin(22.5 degrees) from where it started.
  EXPECT_NEAR(Math::DeltaAngle(0, t->eulerAngles().y), 45, 0.1f);
  EXPECT_GT(t->position().x, 0.1f);
  const float radius = 4 / Math::PI;
  EXPECT_NEAR(glm::length(t->position()), 2 * radius * std::sin(22.5f * Math::Deg2Rad), 0.01f);
}

TEST_F(RootMotionTest, OffWritesTheRootTrackLikeAnyOther) {
  Animator* a = MakeAnimated(ControllerFrom(kWalk));
  Tick(25);
  EXPECT_NEAR(a->transform()->position().z, 1.0f, 1e-3f);
  Tick(35);  // the loop comes round: 0.2 s into the second pass
  EXPECT_NEAR(a->transform()->position().z, 0.4f, 1e-3f);
}

TEST_F(RootMotionTest, AScriptWithOnAnimatorMoveTakesThePass) {
  Animator* a = MakeAnimated(ControllerFrom(kWalk));
  a->applyRootMotion = true;
  MoveTaker* taker = a->gameObject()->AddComponent<MoveTaker>();
  Tick(60);  // across the loop's end
  EXPECT_EQ(taker->calls, 60);
  EXPECT_NEAR(a->transform()->position().z, 0, 1e-5f);  // nothing moved the object
  EXPECT_GT(glm::length(taker->total), 2.0f);           // but the deltas were there for it
  EXPECT_NEAR(glm::length(a->deltaPosition()), 0.04f, 0.005f);
}

class StepListener : public Script {
 public:
  static inline std::vector<std::string> heard;
  void Step(std::string foot) { heard.push_back(foot); }
  void Land() { heard.push_back("land"); }
  static void Describe(Fields<StepListener>& f) {
    f.Method("Step", &StepListener::Step);
    f.Method("Land", &StepListener::Land);
  }
};

class EventsTest : public AnimTest {
 protected:
  EventsTest() {
    Registry::Global().Component<StepListener>("TestStepListener");
    StepListener::heard.clear();
  }
};

const char* kSteps = R"({"layers": [{"states": [{"name": "Walk", "clip": {"length": 1, "loop": true, "tracks": [],
  "events": [{"time": 0, "function": "Land"}, {"time": 0.25, "function": "Step", "arg": "left"},
             {"time": 0.75, "function": "Step", "arg": "right"}]}}]}]})";

TEST_F(EventsTest, EventsCallTheRegisteredMethodAsTimePasses) {
  Animator* a = MakeAnimated(ControllerFrom(kSteps));
  a->gameObject()->AddComponent<StepListener>();
  Tick(13);  // 0.26 s
  EXPECT_EQ(StepListener::heard, (std::vector<std::string>{"land", "left"}));
  Tick(40);  // 1.06 s: round the loop
  EXPECT_EQ(StepListener::heard, (std::vector<std::string>{"land", "left", "right", "land"}));
  Tick(50);
  EXPECT_EQ(StepListener::heard.size(), 7u);
}

TEST_F(EventsTest, EventWithoutReceiverIsReportedOnce) {
  MakeAnimated(ControllerFrom(kSteps));
  LogCapture log;
  Tick(150);
  EXPECT_EQ(log.lines().size(), 2u);  // Land and Step, once each
  EXPECT_TRUE(log.ContainsError("the event Step of clip test has no receiver"));
}

}  // namespace
