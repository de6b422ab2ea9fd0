// One frame's order (input and clicks, Start, fixed steps, Update, routines and invokes, systems,
// LateUpdate, end-of-frame destruction) and how game time drives the fixed steps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine_fixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

/// Writes the engine's calls to a system into the journal; it takes the UI actions as the UI does.
class JournalSystem : public EngineSystem {
 public:
  // Keeps a reference, so the journal must outlive the system.
  explicit JournalSystem(Journal& journal) : journal_(journal) {}
  void BeginFrame() override { journal_.Add("BeginFrame"); }
  bool PlayUiActions(const std::vector<UiAction>& actions) override {
    for (const UiAction& action : actions) journal_.Add(std::string(UiActionName(action.kind)) + " " + action.path);
    return true;
  }
  void FixedStep(float /*dt*/) override { journal_.Add("FixedStep"); }
  void AfterUpdate(float /*dt*/) override { journal_.Add("AfterUpdate"); }
  void Render() override { journal_.Add("Render"); }

 private:
  Journal& journal_;
};

// Runs up to co_await as soon as it is started, and the rest in the next frame after the Updates.
// It holds the probe by reference, so the probe must still exist when it resumes.
Routine NoteNextFrame(Probe& probe) {
  probe.Note("Routine begins");
  co_await NextFrame{};
  probe.Note("Routine resumes");
}

class FrameOrderTest : public EngineTest {};

TEST_F(FrameOrderTest, OneFrameRunsEveryPassInTheEngineOrder) {
  // A local, while the engine belongs to the fixture and lives longer; that is why the test
  // removes the system before it ends.
  JournalSystem system(journal);
  engine.AddSystem(system);
  MakeProbe("A", {.start =
                      [](Probe& p) {
                        p.StartCoroutine(NoteNextFrame(p));
                        p.Invoke(&Probe::Ping, 0.02f);  // due next frame, with the routine
                      },
                  .update =
                      [](Probe& p) {
                        // Destroys A during the second frame's Update. A's routine, its invoke and
                        // its LateUpdate still follow in that frame, before OnDisable and
                        // OnDestroy.
                        if (Time::frameCount() == 2) Destroy(p.gameObject());
                      }});
  MakeProbe("B");
  EXPECT_THAT(journal.Take(), ElementsAre("Awake A", "OnEnable A", "Awake B", "OnEnable B"));

  Tick();
  // "Routine begins A" stands between the two Starts because StartCoroutine runs the first part at
  // once. Render is absent from the lists, as Tick does not draw.
  EXPECT_THAT(journal.Take(), ElementsAre("BeginFrame", "Start A", "Routine begins A", "Start B", "FixedUpdate A",
                                          "FixedUpdate B", "FixedStep", "Update A", "Update B", "AfterUpdate",
                                          "LateUpdate A", "LateUpdate B"));

  // Clicking between frames writes nothing yet; the action reaches the system in the next Tick,
  // after BeginFrame and before the fixed steps.
  engine.Click("/B");
  Tick();
  EXPECT_THAT(journal.Take(),
              ElementsAre("BeginFrame", "click /B", "FixedUpdate A", "FixedUpdate B", "FixedStep", "Update A",
                          "Update B", "Routine resumes A", "Ping A", "AfterUpdate", "LateUpdate A", "LateUpdate B",
                          "OnDisable A", "OnDestroy A"));

  Tick();
  EXPECT_THAT(journal.Take(),
              ElementsAre("BeginFrame", "FixedUpdate B", "FixedStep", "Update B", "AfterUpdate", "LateUpdate B"));
  engine.RemoveSystem(system);
}

struct StepCase {
  float dt;
  float timeScale;
  // The length of this list also sets how many frames the test runs.
  std::vector<int> stepsPerFrame;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.dt << " s frames at time scale " << c.timeScale; }

class FixedStepCountTest : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepCountTest, AccumulatesScaledFrameTimeIntoWholeSteps) {
  const StepCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  MakeProbe("A");
  journal.Take();
  std::vector<int> steps;
  for (std::size_t frame = 0; frame < c.stepsPerFrame.size(); ++frame) {
    Tick(1, c.dt);
    steps.push_back(journal.Count("FixedUpdate A"));
    EXPECT_EQ(journal.Count("Update A"), 1) << "frame " << frame + 1;
    EXPECT_EQ(journal.Count("LateUpdate A"), 1) << "frame " << frame + 1;
    // Empties the journal after each frame, so the counts are per frame and not running totals.
    journal.Take();
  }
  EXPECT_THAT(steps, ElementsAreArray(c.stepsPerFrame));
}

// A step is 0.02 s, and time left over is carried to the next frame. Frames of 0.05 s make 2 steps
// with 0.01 s left, then 0.06 s makes 3 with nothing left. At half speed the same frames give
// 0.025 s each: one step and 0.005 s more left over each time, until the fourth has 0.04 s and
// makes two.
INSTANTIATE_TEST_SUITE_P(FrameTimes, FixedStepCountTest,
                         ::testing::Values(StepCase{0.02f, 1.0f, {1, 1, 1, 1, 1, 1, 1, 1}},
                                           StepCase{0.05f, 1.0f, {2, 3, 2, 3, 2, 3}},
                                           StepCase{0.01f, 1.0f, {0, 1, 0, 1, 0, 1}},
                                           StepCase{0.03f, 1.0f, {1, 2, 1, 2}},
                                           StepCase{0.02f, 0.0f, {0, 0, 0, 0}},
                                           StepCase{0.02f, 0.5f, {0, 1, 0, 1, 0, 1}},
                                           StepCase{0.05f, 0.5f, {1, 1, 1, 2, 1, 1, 1, 2}},
                                           StepCase{0.02f, 2.0f, {2, 2, 2, 2}},
                                           StepCase{0.01f, 2.0f, {1, 1, 1, 1}}));

TEST_F(FrameOrderTest, PausedGameStillUpdatesWithZeroDeltaAndFrozenTime) {
  std::vector<float> deltas, times, unscaled;
  // Deltas are noted in both Update and LateUpdate, so three paused frames give six zeros but only
  // three entries in the other lists.
  MakeProbe("A", {.update =
                      [&](Probe&) {
                        deltas.push_back(Time::deltaTime());
                        times.push_back(Time::time());
                        unscaled.push_back(Time::unscaledDeltaTime());
                      },
                  .lateUpdate = [&](Probe&) { deltas.push_back(Time::deltaTime()); }});
  Tick(5);
  const float pausedAt = Time::time();
  // Drops what the five running frames noted, so the lists compared below hold paused frames only.
  deltas.clear();
  times.clear();
  unscaled.clear();
  Time::SetTimeScale(0);
  Tick(3);
  EXPECT_THAT(deltas, ElementsAre(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_THAT(times, ElementsAre(pausedAt, pausedAt, pausedAt));
  EXPECT_THAT(unscaled, ElementsAre(0.02f, 0.02f, 0.02f));
  // The journal is never emptied here: all five fixed steps come from the running frames, while
  // the frame count goes on to 8 through the pause.
  EXPECT_EQ(journal.Count("FixedUpdate A"), 5);
  EXPECT_EQ(Time::frameCount(), 8);
}

TEST_F(FrameOrderTest, FixedUpdateSeesTheFixedStepWhateverTheFrameTime) {
  // What the clock reports from inside a hook, noted in both FixedUpdate and Update of the same
  // frame.
  struct Seen {
    float delta;
    bool fixed;
    double time;
  };
  std::vector<Seen> inFixed, inUpdate;
  MakeProbe("A", {.fixedUpdate = [&](Probe&) { inFixed.push_back({Time::deltaTime(), Time::inFixedTimeStep(), Time::timeAsDouble()}); },
                  .update = [&](Probe&) { inUpdate.push_back({Time::deltaTime(), Time::inFixedTimeStep(), Time::timeAsDouble()}); }});
  Time::SetTimeScale(2);
  Tick(1, 0.05f);  // 0.1 s of game time: five steps
  ASSERT_EQ(inFixed.size(), 5u);
  for (std::size_t i = 0; i < inFixed.size(); ++i) {
    EXPECT_FLOAT_EQ(inFixed[i].delta, 0.02f);
    EXPECT_TRUE(inFixed[i].fixed);
    // Each step sees the time at its own end: 0.02 for the first, 0.04 for the second, up to 0.1
    // for the fifth.
    EXPECT_NEAR(inFixed[i].time, 0.02 * static_cast<double>(i + 1), 1e-6) << "step " << i;
  }
  ASSERT_EQ(inUpdate.size(), 1u);
  // Once the steps are done, Update sees the whole scaled frame again: 0.05 s at time scale 2 is
  // 0.1 s.
  EXPECT_FLOAT_EQ(inUpdate[0].delta, 0.1f);
  EXPECT_FALSE(inUpdate[0].fixed);
  EXPECT_NEAR(inUpdate[0].time, 0.1, 1e-6);
}

struct StallCase {
  // Zero means that the engine's default cap is left in place.
  float maximumDeltaTime;
  int stepsInLongFrame;
};
void PrintTo(const StallCase& c, std::ostream* os) { *os << "maximumDeltaTime " << c.maximumDeltaTime; }

class LongFrameTest : public EngineTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(LongFrameTest, MaximumDeltaTimeCapsTheCatchUp) {
  const StallCase& c = GetParam();
  if (c.maximumDeltaTime > 0) Time::SetMaximumDeltaTime(c.maximumDeltaTime);
  MakeProbe("A");
  // A normal frame first, so the probe has started and the long frame is measured alone.
  Tick(1);
  journal.Take();
  const float before = Time::time();

  Tick(1, 2.0f);  // a two-second stall (a loading hitch, a debugger break)
  // Only the capped time is turned into steps: 0.1 s gives 5 and 0.5 s gives 25, where the full
  // two seconds would have given 100.
  EXPECT_EQ(journal.Count("FixedUpdate A"), c.stepsInLongFrame);
  EXPECT_EQ(journal.Count("Update A"), 1);
  // Game time moves on by the cap as well, so the clock and the fixed steps lose the same time.
  EXPECT_NEAR(Time::time() - before, Time::maximumDeltaTime(), 1e-5);
  journal.Take();

  Tick(1);  // the frames after it do not make up for the lost time
  // With the default cap, sixteen steps use 0.32 s and leave about 0.013 s. The next 0.02 s brings
  // that to about 0.033 s, which is still one step.
  EXPECT_EQ(journal.Count("FixedUpdate A"), 1);
}

// The default cap is a third of a second: sixteen whole steps of 0.02 s.
INSTANTIATE_TEST_SUITE_P(Caps, LongFrameTest,
                         ::testing::Values(StallCase{0.0f, 16}, StallCase{0.1f, 5}, StallCase{0.5f, 25}));

}  // namespace
