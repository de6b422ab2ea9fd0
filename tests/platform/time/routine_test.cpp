// Routines: run at once to the first wait, then resume after Update once their wait is over;
// game-time waits stand still while paused; nested routines; what stops them (deactivation,
// destruction, StopCoroutine) and what does not (disabling the script).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/core/log.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Token = std::shared_ptr<int>;  // a routine holds one while its frame lives

// Runs small coroutines on a probe script, ticks the engine frame by frame and compares the
// journal with the lines expected. The routine functions come first; some hold a token, a shared
// pointer whose use count falls back to 1 once no coroutine frame keeps a copy. The fixture makes
// probe A and empties the journal, and its Frame helper ticks once and hands back what was written
// since the journal was last taken, minus hook lines. Parameterised fixtures repeat one scenario
// for different start passes, durations and stopping actions.
Routine Steps(Probe& p) {
  p.Note("step 1");
  co_await NextFrame{};
  p.Note("step 2");
  co_await NextFrame{};
  p.Note("step 3");
}

Routine NoWaits(Probe& p) {
  p.Note("all at once");
  // With nothing to wait for, this co_return is what makes the function a coroutine; without it
  // there would be no Routine to return.
  co_return;
}

Routine WaitSeconds(Probe& p, float seconds) {
  co_await WaitForSeconds(seconds);
  p.Note("waited");
}

Routine WaitRealSeconds(Probe& p, float seconds) {
  co_await WaitForSecondsRealtime(seconds);
  p.Note("waited real");
}

Routine WaitNextFrame(Probe& p) {
  co_await NextFrame{};
  p.Note("next frame");
}

// The unnamed token still lives in the coroutine frame and dies with it. The loop has no exit, so
// the frame goes away only when something outside stops the routine, and the use count shows that
// it did.
Routine Forever(Probe& p, Token /*frame*/) {
  for (;;) {
    co_await NextFrame{};
    p.Note("tick");
  }
}

// Taken by value so that the frame owns the condition across the wait; variables its lambda
// captured by reference must outlive the checks.
Routine Until(Probe& p, std::function<bool()> condition) {
  co_await WaitUntil(std::move(condition));
  p.Note("until");
}

Routine While(Probe& p, std::function<bool()> condition) {
  co_await WaitWhile(std::move(condition));
  p.Note("while");
}

Routine Child(Probe& p, int frames, Token /*frame*/) {
  p.Note("child begins");
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  p.Note("child ends");
}

Routine Parent(Probe& p, int childFrames, Token token) {
  p.Note("parent begins");
  // The child gets its own copy of the token, so the use count falls to 1 only after both frames
  // are freed.
  co_await Child(p, childFrames, token);
  p.Note("parent resumes");
  co_await NextFrame{};
  p.Note("parent ends");
}

Routine Innermost(Probe& p) {
  co_await WaitForSeconds(0.1f);
  p.Note("innermost");
}
Routine Middle(Probe& p) {
  co_await Innermost(p);
  p.Note("middle");
}
Routine Outer(Probe& p) {
  co_await Middle(p);
  p.Note("outer");
}

Routine Jams(Probe& p) {
  co_await NextFrame{};
  p.Note("jams");
  throw std::runtime_error("gun jammed");
}

Routine CatchesJam(Probe& p) {
  try {
    co_await Jams(p);
  } catch (const std::exception& e) {
    p.Note(std::string("caught ") + e.what());
  }
  // Placed after the handler because C++ forbids co_await inside a catch block; reaching the next
  // line shows that the parent can still wait after a child's error.
  co_await NextFrame{};
  p.Note("carries on");
}

// When beforeFirstWait is true the object goes inactive while StartCoroutine is still running the
// body; when false it happens in a later frame's resume. Either way the step runs on to the next
// wait, and the routine ends there.
Routine DeactivatesItsObject(Probe& p, bool beforeFirstWait, Token /*frame*/) {
  if (!beforeFirstWait) co_await NextFrame{};
  p.gameObject()->SetActive(false);
  p.Note("after deactivating");
  co_await NextFrame{};
  p.Note("never");
}

Routine NestedDeactivates(Probe& p, Token token) {
  co_await DeactivatesItsObject(p, false, token);
  p.Note("never either");
}

Routine StopsItself(Probe& p, Token /*frame*/) {
  co_await NextFrame{};
  // The body is still running when it stops its own script's routines, and the next line reads
  // from the frame, so the frame has to stay alive until the step reaches its wait.
  p.StopAllCoroutines();
  p.Note("after stopping");
  co_await NextFrame{};
  p.Note("never");
}

Routine DestroysItsObject(Probe& p, Token /*frame*/) {
  co_await NextFrame{};
  Destroy(p.gameObject());
  co_await NextFrame{};
  p.Note("never");
}

Routine Spawns(Probe& p, int count) {
  co_await NextFrame{};
  // These starts happen while the spawner is itself being resumed, so the newcomers must not be
  // stepped in the same pass.
  for (int i = 0; i < count; ++i) p.StartCoroutine(WaitNextFrame(p));
  p.Note("spawned");
  co_await NextFrame{};
  p.Note("spawner ends");
}

class RoutineTest : public EngineTest {
 protected:
  Probe* probe = nullptr;
  void SetUp() override {
    probe = MakeProbe("A");
    journal.Take();
  }
  /// Ticks one frame and returns what the routines wrote (hooks left out).
  std::vector<std::string> Frame(float dt = 0.02f) {
    Tick(1, dt);
    std::vector<std::string> out;
    // The search for "Update " drops the FixedUpdate, Update and LateUpdate lines alike. A routine
    // note that contains it, or begins with "Start ", would vanish too, so new notes must avoid
    // both.
    for (std::string& line : journal.Take())
      if (line.rfind("Start ", 0) != 0 && line.find("Update ") == std::string::npos) out.push_back(line);
    return out;
  }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOneStepPerFrame) {
  // Gets the Start hook out of the way; its line would otherwise break the exact lists below.
  Tick();
  journal.Take();
  const Coroutine handle = probe->StartCoroutine(Steps(*probe));
  EXPECT_THAT(journal.Take(), ElementsAre("step 1 A"));
  EXPECT_TRUE(handle);
  EXPECT_TRUE(world().scheduler().IsRunning(handle));

  Tick();
  EXPECT_THAT(journal.Take(), ElementsAre("FixedUpdate A", "Update A", "step 2 A", "LateUpdate A"));
  Tick();
  EXPECT_THAT(journal.Take(), ElementsAre("FixedUpdate A", "Update A", "step 3 A", "LateUpdate A"));
  // The body ran off its end right after step 3, so the routine is finished in that same frame.
  EXPECT_FALSE(world().scheduler().IsRunning(handle));
  EXPECT_THAT(Frame(), IsEmpty());

  probe->StartCoroutine(NoWaits(*probe));
  EXPECT_THAT(journal.Take(), ElementsAre("all at once A"));
}

// NextFrame never resumes in the frame it was started in, whichever pass started it.
struct StartedIn {
  const char* pass;
  ProbeAction ProbeActions::*hook;
};

class NextFrameTest : public EngineTest, public ::testing::WithParamInterface<StartedIn> {};

TEST_P(NextFrameTest, ResumesAfterUpdateOfTheNextFrame) {
  ProbeActions actions;
  // Member access binds tighter than .*, so this reads the parameter's hook first and then assigns
  // that member of actions.
  actions.*GetParam().hook = [](Probe& p) {
    if (Time::frameCount() == 1 && p.journal().Count("next frame A") == 0) p.StartCoroutine(WaitNextFrame(p));
  };
  MakeProbe("A", actions);
  Tick();
  // A routine started in FixedUpdate or Update still has this frame's resume point ahead of it and
  // must let it pass; one started in LateUpdate has already missed it. Both are due after Update
  // of frame 2.
  EXPECT_EQ(journal.Count("next frame A"), 0);
  journal.Take();
  Tick();
  EXPECT_THAT(journal.Take(), ElementsAre("FixedUpdate A", "Update A", "next frame A", "LateUpdate A"));
}

INSTANTIATE_TEST_SUITE_P(Passes, NextFrameTest,
                         ::testing::Values(StartedIn{"Start", &ProbeActions::start},
                                           StartedIn{"FixedUpdate", &ProbeActions::fixedUpdate},
                                           StartedIn{"Update", &ProbeActions::update},
                                           StartedIn{"LateUpdate", &ProbeActions::lateUpdate}),
                         [](const auto& info) { return std::string(info.param.pass); });

struct SecondsCase {
  float seconds;
  float dt;
  int frames;  // frames after the start until it resumes
};
void PrintTo(const SecondsCase& c, std::ostream* os) { *os << c.seconds << " s at " << c.dt << " s per frame"; }

class WaitForSecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(WaitForSecondsTest, ResumesInTheFrameTheGameTimeRunsOut) {
  const SecondsCase& c = GetParam();
  Tick(1, c.dt);
  probe->StartCoroutine(WaitSeconds(*probe, c.seconds));
  // With 0.25 s at 0.1 s per frame, game time since the start reaches 0.1 and 0.2 in the two
  // silent frames, then 0.3 in the third, where the wait ends. A wait of 0 s skips the loop and
  // ends in the very next frame.
  for (int frame = 1; frame < c.frames; ++frame) ASSERT_THAT(Frame(c.dt), IsEmpty()) << "frame " << frame;
  EXPECT_THAT(Frame(c.dt), ElementsAre("waited A"));
}

// The counts are exact although 0.02 has no exact float value: summed 50 or 150 times it may land
// just under the target, and a wait that compared such a sum strictly would resume a frame late.
INSTANTIATE_TEST_SUITE_P(Durations, WaitForSecondsTest,
                         ::testing::Values(SecondsCase{1.0f, 0.02f, 50}, SecondsCase{0.5f, 0.05f, 10},
                                           SecondsCase{0.1f, 0.02f, 5}, SecondsCase{0.03f, 0.02f, 2},
                                           SecondsCase{0.25f, 0.1f, 3}, SecondsCase{0.0f, 0.02f, 1},
                                           SecondsCase{3.0f, 0.02f, 150}));

TEST_F(RoutineTest, GameTimeWaitsStandStillWhilePausedRealTimeWaitsDoNot) {
  Time::SetTimeScale(0);
  probe->StartCoroutine(WaitSeconds(*probe, 0.1f));
  probe->StartCoroutine(WaitRealSeconds(*probe, 0.1f));
  Tick(4);
  EXPECT_THAT(Frame(), ElementsAre("waited real A"));
  Tick(200);
  EXPECT_EQ(journal.Count("waited A"), 0);

  // No part of the 0.1 s was used up during the pause, so the wait needs five full frames of 0.02
  // s: still silent after four, over in the fifth.
  Time::SetTimeScale(1);
  Tick(4);
  EXPECT_EQ(journal.Count("waited A"), 0);
  EXPECT_THAT(Frame(), ElementsAre("waited A"));
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckOncePerFrameAfterUpdate) {
  bool open = false;
  int checks = 0;
  probe->actions().update = [&](Probe&) {
    if (Time::frameCount() == 5) open = true;
  };
  probe->StartCoroutine(Until(*probe, [&] {
    ++checks;
    return open;
  }));
  probe->StartCoroutine(While(*probe, [&] { return !open; }));
  Tick(4);
  EXPECT_THAT(journal.Take(), testing::Not(testing::Contains("until A")));
  Tick();
  EXPECT_THAT(journal.Take(), ElementsAre("FixedUpdate A", "Update A", "until A", "while A", "LateUpdate A"));
  // Five frames give five checks; the bound leaves room for one more when the routine starts.
  EXPECT_LE(checks, 6) << "the predicate is checked once per frame";
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsParentAndHandsBackWhenDone) {
  auto token = std::make_shared<int>();
  probe->StartCoroutine(Parent(*probe, 0, token));
  EXPECT_THAT(journal.Take(), ElementsAre("parent begins A", "child begins A", "child ends A", "parent resumes A"));
  EXPECT_THAT(Frame(), ElementsAre("parent ends A"));

  probe->StartCoroutine(Parent(*probe, 2, token));
  EXPECT_THAT(journal.Take(), ElementsAre("parent begins A", "child begins A"));
  // The child's first wait ends here and its second begins, so nothing is written. In the next
  // frame the child ends and the parent resumes at once, without losing a frame between them.
  EXPECT_THAT(Frame(), IsEmpty());
  EXPECT_THAT(Frame(), ElementsAre("child ends A", "parent resumes A"));
  EXPECT_THAT(Frame(), ElementsAre("parent ends A"));
  EXPECT_EQ(token.use_count(), 1) << "both frames are gone";
}

TEST_F(RoutineTest, DeeplyNestedGameTimeWaitResumesEveryLevelInOrder) {
  probe->StartCoroutine(Outer(*probe));
  Tick(4);
  // Five frames of 0.02 s use up the 0.1 s, and all three levels finish in that one frame; nesting
  // adds no delay.
  EXPECT_THAT(Frame(), ElementsAre("innermost A", "middle A", "outer A"));
}

TEST_F(RoutineTest, StoppingAParentFreesTheChildItWaitsOn) {
  auto token = std::make_shared<int>();
  const Coroutine handle = probe->StartCoroutine(Parent(*probe, 10, token));
  Tick(2);
  EXPECT_GT(token.use_count(), 1);
  probe->StopCoroutine(handle);
  // Checked before another tick: stopping must free both frames at once.
  EXPECT_EQ(token.use_count(), 1);
  Tick(20);
  EXPECT_EQ(journal.Count("child ends A"), 0);
}

TEST_F(RoutineTest, AnErrorInsideAChildReachesItsParent) {
  probe->StartCoroutine(CatchesJam(*probe));
  EXPECT_THAT(Frame(), ElementsAre("jams A", "caught gun jammed A"));
  EXPECT_THAT(Frame(), ElementsAre("carries on A"));
}

TEST_F(RoutineTest, AnUncaughtErrorStopsOnlyThatRoutineWithAnErrorLine) {
  LogCapture log;
  auto token = std::make_shared<int>();
  probe->StartCoroutine(Jams(*probe));
  probe->StartCoroutine(Forever(*probe, token));
  Tick(3);
  EXPECT_TRUE(log.ContainsError("gun jammed"));
  EXPECT_EQ(journal.Count("tick A"), 3);
}

// What happens to a running routine (a loop that notes "tick" every frame) after each action.
struct StopCase {
  // Also becomes the test's name suffix, so it may hold only letters, digits and underscores.
  const char* what;
  std::function<void(Probe&)> act;
  bool keepsRunning;
};

class RoutineStopTest : public EngineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, RoutineStopsWithItsObjectNotWithItsEnabledFlag) {
  const StopCase& c = GetParam();
  GameObject* parent = Make("Parent");
  Probe* probe = MakeProbe("A", {}, parent);
  auto token = std::make_shared<int>();
  probe->StartCoroutine(Forever(*probe, token));
  Tick(2);
  ASSERT_EQ(journal.Count("tick A"), 2);
  journal.Take();

  c.act(*probe);
  Tick(3);
  // Switching both objects back on shows whether a stopped routine comes back to life. A survivor
  // notes three ticks before this and three after, six in all; a stopped one stays at 0. The
  // disabled script is not enabled again, so its six ticks all come while it is off.
  probe->gameObject()->SetActive(true);
  parent->SetActive(true);
  Tick(3);
  if (c.keepsRunning) {
    EXPECT_EQ(journal.Count("tick A"), 6);
    EXPECT_EQ(token.use_count(), 2);
  } else {
    EXPECT_EQ(journal.Count("tick A"), 0);
    EXPECT_EQ(token.use_count(), 1) << "the routine's frame is freed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, RoutineStopTest,
    ::testing::Values(StopCase{"ScriptDisabled", [](Probe& p) { p.SetEnabled(false); }, true},
                      StopCase{"ObjectDeactivated", [](Probe& p) { p.gameObject()->SetActive(false); }, false},
                      StopCase{"ParentDeactivated",
                               [](Probe& p) { p.transform()->parent()->gameObject()->SetActive(false); }, false},
                      StopCase{"StopAllCoroutines", [](Probe& p) { p.StopAllCoroutines(); }, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RoutineTest, DestroyingTheScriptOrItsObjectEndsItsRoutines) {
  auto onScript = std::make_shared<int>();
  auto onObject = std::make_shared<int>();
  Probe* other = MakeProbe("B");
  probe->StartCoroutine(Forever(*probe, onScript));
  other->StartCoroutine(Forever(*other, onObject));
  Tick();
  // Removes only the script, while the next line removes a whole object. After both calls neither
  // pointer may be used, so the checks rely on the tokens and the journal.
  Destroy(probe);
  Destroy(other->gameObject());
  Tick();
  EXPECT_EQ(onScript.use_count(), 1);
  EXPECT_EQ(onObject.use_count(), 1);
  journal.Take();
  Tick(3);
  EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatRoutine) {
  Probe* other = MakeProbe("B");
  auto first = std::make_shared<int>(), second = std::make_shared<int>(), others = std::make_shared<int>();
  const Coroutine stopped = probe->StartCoroutine(Forever(*probe, first));
  probe->StartCoroutine(Forever(*probe, second));
  other->StartCoroutine(Forever(*other, others));
  Tick();
  journal.Take();

  probe->StopCoroutine(stopped);
  probe->StopCoroutine(stopped);  // again: harmless
  probe->StopCoroutine(Coroutine{});
  Tick(2);
  EXPECT_EQ(first.use_count(), 1);
  // Only the second routine ticks on A: two frames give 2, where both running would give 4.
  EXPECT_EQ(journal.Count("tick A"), 2);
  EXPECT_EQ(journal.Count("tick B"), 2);

  probe->StopAllCoroutines();
  journal.Take();
  Tick(2);
  EXPECT_EQ(journal.Count("tick A"), 0);
  EXPECT_EQ(journal.Count("tick B"), 2) << "another script's routines go on";
}

// Routines that pull the ground from under themselves must end cleanly (run these under sanitizers).
TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  for (bool beforeFirstWait : {true, false}) {
    SCOPED_TRACE(beforeFirstWait ? "before its first wait" : "after a frame");
    auto token = std::make_shared<int>();
    probe->gameObject()->SetActive(true);
    journal.Take();
    probe->StartCoroutine(DeactivatesItsObject(*probe, beforeFirstWait, token));
    Tick(2);
    EXPECT_EQ(journal.Count("after deactivating A"), 1) << "the step that deactivated runs to its wait";
    EXPECT_FALSE(probe->gameObject()->activeSelf());
    EXPECT_EQ(token.use_count(), 1);
    // Waking the object must not revive the routine; three more frames would be enough to reach
    // the line after its wait.
    probe->gameObject()->SetActive(true);
    Tick(3);
    EXPECT_EQ(journal.Count("never A"), 0);
  }
}

TEST_F(RoutineTest, NestedRoutineThatDeactivatesItsObjectEndsTheWholeStack) {
  auto token = std::make_shared<int>();
  probe->StartCoroutine(NestedDeactivates(*probe, token));
  Tick(2);
  probe->gameObject()->SetActive(true);
  Tick(3);
  EXPECT_EQ(journal.Count("after deactivating A"), 1);
  EXPECT_EQ(journal.Count("never A"), 0);
  EXPECT_EQ(journal.Count("never either A"), 0);
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(RoutineTest, RoutineThatStopsItselfOrDestroysItsObjectEndsCleanly) {
  auto stops = std::make_shared<int>();
  auto destroys = std::make_shared<int>();
  Probe* doomed = MakeProbe("B");
  probe->StartCoroutine(StopsItself(*probe, stops));
  doomed->StartCoroutine(DestroysItsObject(*doomed, destroys));
  Tick(4);
  EXPECT_EQ(journal.Count("after stopping A"), 1);
  EXPECT_EQ(journal.Count("never A"), 0);
  EXPECT_EQ(journal.Count("never B"), 0);
  EXPECT_EQ(stops.use_count(), 1);
  EXPECT_EQ(destroys.use_count(), 1);
}

TEST_F(RoutineTest, RoutinesStartedByARoutineWaitForTheirOwnNextFrame) {
  probe->StartCoroutine(Spawns(*probe, 64));
  EXPECT_THAT(Frame(), ElementsAre("spawned A"));
  const std::vector<std::string> next = Frame();
  EXPECT_EQ(std::count(next.begin(), next.end(), "next frame A"), 64);
  EXPECT_EQ(std::count(next.begin(), next.end(), "spawner ends A"), 1);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAnErrorLine) {
  probe->gameObject()->SetActive(false);
  auto token = std::make_shared<int>();
  LogCapture log;
  // Forever writes nothing before its first wait, so an empty journal alone would not show a
  // refusal; the empty handle, the error line and the token do.
  const Coroutine handle = probe->StartCoroutine(Forever(*probe, token));
  EXPECT_FALSE(handle);
  EXPECT_TRUE(log.ContainsError("inactive"));
  EXPECT_TRUE(log.Contains("'A'")) << "the line names the object";
  EXPECT_EQ(token.use_count(), 1) << "the refused routine is not kept";
  probe->gameObject()->SetActive(true);
  Tick(3);
  EXPECT_EQ(journal.Count("tick A"), 0);
}

}  // namespace
