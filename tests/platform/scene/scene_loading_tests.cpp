// Loading scenes by build index and name: at the next frame, asynchronously with real progress,
// failures that leave the running scene alone, and a scene file from outside the content folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/app/engine.h"
#include "platform/content/test_content_folder.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "scene_test_types.h"
#include "support/scratch_dir.h"

namespace {

using ::testing::ElementsAre;

/// Records the engine's scene notifications.
class SceneEvents : public EngineSystem {
 public:
  // Both notifications go into one list, so a test can check their order as well as their number.
  void OnSceneLoaded(Scene& scene) override { events.push_back("loaded " + scene.name()); }
  void OnSceneUnloading(Scene& scene) override { events.push_back("unloading " + scene.name()); }
  std::vector<std::string> events;
};

// Waits (briefly) for something the loading thread does.
template <class Predicate>
bool Eventually(Predicate done) {
  // Gives up after five seconds, so a load that never gets there fails the test instead of hanging
  // it. The condition is checked before the clock, so it is tried at least once.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Starts every test with the Menu scene running and empty records. Tests drive the engine by
// calling Tick themselves; only the building of a scene runs on another thread.
class SceneLoadingTest : public ::testing::Test {
 protected:
  SceneLoadingTest() {
    // The component types have to be known before a scene file that names them is read. Tracker's
    // records are static and outlive a test, so what an earlier one left is cleared.
    RegisterSceneTestTypes();
    Tracker::log.clear();
    Tracker::updates.clear();
    // The order sets the build indices the tests use: Menu 0, Slow 1, Broken 2, Next 3.
    folder.Write("build.json", R"({"scenes": ["scenes/Menu.json", "scenes/Slow.json", "scenes/Broken.json",
                                              "scenes/Next.json"]})");
    folder.Write("scenes/Menu.json", R"({"objects": [
      {"name": "Menu", "components": [{"type": "Tracker", "id": "menu"}]},
      {"name": "Camera", "tag": "MainCamera"}]})");
    // Four Gates, one per object, let a test hold the build at four points and release it step by
    // step. The Tracker comes after the last of them.
    folder.Write("scenes/Slow.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Gate"}]}, {"name": "B", "components": [{"type": "Gate"}]},
      {"name": "C", "components": [{"type": "Gate"}]},
      {"name": "D", "components": [{"type": "Gate"}, {"type": "Tracker", "id": "slow"}]}]})");
    // The misspelt field "idd" is the only mistake, so loading this scene gives exactly one error.
    folder.Write("scenes/Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Tracker", "idd": "x"}]}]})");
    folder.Write("scenes/Next.json", R"({"settings": {"fixedDeltaTime": 0.01, "timeScale": 0.5}, "objects": [
      {"name": "Next", "components": [{"type": "Tracker", "id": "next"}]}]})");
    EngineConfig config;
    config.contentDir = folder.root();
    engine = std::make_unique<Engine>(config);
    engine->AddSystem(events);
    LoadErrors errors;
    // EXPECT, since googletest's ASSERT cannot be used in a constructor. The tick lets Menu go
    // through its first frame, and the records are cleared after it, so tests see only what they
    // cause themselves.
    EXPECT_TRUE(engine->scenes().LoadNow(0, errors)) << errors.ToString();
    engine->Tick(0.02f);
    Tracker::log.clear();
    events.events.clear();
  }
  ~SceneLoadingTest() override {
    // A test may end with the gate closed and the loading thread held at it, for example after a
    // failed ASSERT; joining that thread would then never finish.
    Gate::Open();  // before the engine joins the loading thread
    engine.reset();
  }

  // Asked for on each call rather than kept, since a load puts another Scene in its place.
  Scene& active() { return engine->world().activeScene(); }

  // The engine works with both the folder and the events, so it is declared last and goes first,
  // also without the reset above.
  TestContentFolder folder;
  SceneEvents events;
  std::unique_ptr<Engine> engine;
};

TEST_F(SceneLoadingTest, LoadSceneReplacesTheSceneAtTheNextFrame) {
  // A Ref, not a plain pointer: the object is destroyed by the swap, and the test below has to be
  // able to ask whether it is still there.
  Ref<GameObject> menu = active().FindPath("/Menu");
  ASSERT_TRUE(menu);
  SceneManager::LoadScene("Next");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu") << "nothing changes before the next frame";
  EXPECT_TRUE(Tracker::log.empty());

  engine->Tick(0.02f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 3);
  EXPECT_FALSE(menu) << "links to the old scene's objects test false";
  // The old scene is taken down completely before the first object of the new one wakes, and Start
  // runs within the same tick as the swap.
  EXPECT_THAT(Tracker::log, ElementsAre("OnDisable menu", "OnDestroy menu", "Awake next", "OnEnable next", "Start next"));
  EXPECT_THAT(events.events, ElementsAre("unloading Menu", "loaded Next"));
  // The scene's settings apply with it.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(SceneLoadingTest, LoadSceneByIndexAndUnknownScenes) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
  LogCapture capture;
  // Valid indices are 0 to 3. Both bad requests are only logged, and neither leaves anything
  // behind that the tick could swap in.
  SceneManager::LoadScene("Nowhere");
  SceneManager::LoadScene(9);
  engine->Tick(0.02f);
  EXPECT_EQ(active().name(), "Menu");
  EXPECT_TRUE(capture.ContainsError("LoadScene: no scene named \"Nowhere\" in the build list"));
  EXPECT_TRUE(capture.ContainsError("LoadScene: no scene with build index 9 (the build list has 4)"));

  SceneManager::LoadScene(3);
  engine->Tick(0.02f);
  EXPECT_EQ(active().name(), "Next");
}

TEST_F(SceneLoadingTest, ABrokenSceneKeepsTheRunningOne) {
  LogCapture capture;
  SceneManager::LoadScene("Broken");
  engine->Tick(0.02f);
  EXPECT_EQ(active().name(), "Menu");
  EXPECT_NE(active().FindPath("/Menu"), nullptr);
  EXPECT_TRUE(capture.ContainsError(R"(scenes/Broken.json:/objects/0/components/0/idd: unknown field "idd" of Tracker)"));
  // No Tracker woke and no notification was sent: the file is found to be broken before the
  // running scene is touched.
  EXPECT_TRUE(Tracker::log.empty());
  EXPECT_TRUE(events.events.empty());

  LoadErrors errors;
  // LoadNow, unlike LoadScene, works at once without a tick and hands its errors to the caller.
  // Index 2 is Broken.
  EXPECT_FALSE(engine->scenes().LoadNow(2, errors));
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(active().name(), "Menu");
}

TEST_F(SceneLoadingTest, AsyncProgressRisesWhileTheOldSceneRuns) {
  // Closed before the request, or the loading thread could run through the gates before the first
  // measurement.
  Gate::Close();
  AsyncOperation operation = SceneManager::LoadSceneAsync("Slow");
  ASSERT_TRUE(operation);
  std::vector<float> seen;
  for (int gate = 1; gate <= 4; ++gate) {
    // Read before the release, so the rise cannot be missed however quickly the thread moves on.
    const float before = operation->progress;
    Gate::Release(1);
    ASSERT_TRUE(Eventually([&] { return operation->progress > before; })) << "gate " << gate;
    seen.push_back(operation->progress);
    const int menuUpdates = Tracker::updates["menu"];
    engine->Tick(0.02f);
    // After the fourth release nothing holds the build any more, so that tick may or may not
    // already swap the scene in. Only the first three rounds have a certain outcome.
    if (gate < 4) {
      EXPECT_FALSE(operation->isDone);
      EXPECT_EQ(active().name(), "Menu");
      EXPECT_EQ(Tracker::updates["menu"], menuUpdates + 1) << "the old scene keeps ticking";
    }
  }
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_GT(seen[i], 0.0f);
    // The build alone never goes past 0.9; the rest comes with the swap, which takes progress to
    // 1.
    EXPECT_LE(seen[i], 0.9f);
    if (i > 0) {
      EXPECT_GT(seen[i], seen[i - 1]);
    }
  }
  // Covers both outcomes of the last round: if its tick came before the build was ready, wait for
  // the thread and give the engine one more frame to swap.
  if (!operation->isDone) {
    ASSERT_TRUE(Eventually([&] { return !engine->scenes().busy(); }));
    engine->Tick(0.02f);
  }
  EXPECT_TRUE(operation->isDone);
  EXPECT_FALSE(operation->failed);
  EXPECT_FLOAT_EQ(operation->progress, 1.0f);
  EXPECT_EQ(active().name(), "Slow");
  EXPECT_EQ(active().objectCount(), 4u);
  EXPECT_THAT(events.events, ElementsAre("unloading Menu", "loaded Slow"));
}

TEST_F(SceneLoadingTest, AHeldSceneWaitsForActivation) {
  AsyncOperation operation = SceneManager::LoadSceneAsync(3);
  // Early enough even if the build is already finished, because the swap happens only in a tick
  // and none has run since the request.
  operation->allowSceneActivation = false;
  ASSERT_TRUE(Eventually([&] { return !engine->scenes().busy(); }));
  // Two ticks, so a scene that merely swapped a frame late would be noticed too.
  engine->Tick(0.02f);
  engine->Tick(0.02f);
  EXPECT_FALSE(operation->isDone);
  EXPECT_FLOAT_EQ(operation->progress, 0.9f);
  EXPECT_EQ(active().name(), "Menu");
  operation->allowSceneActivation = true;
  engine->Tick(0.02f);
  EXPECT_TRUE(operation->isDone);
  EXPECT_EQ(active().name(), "Next");
}

TEST_F(SceneLoadingTest, AFailingAsyncLoadKeepsTheOldScene) {
  LogCapture capture;
  // The request itself gives a normal operation: the mistake is found on the loading thread and
  // reported by the next tick, both in the operation and in the log.
  AsyncOperation operation = SceneManager::LoadSceneAsync("Broken");
  ASSERT_TRUE(Eventually([&] { return !engine->scenes().busy(); }));
  engine->Tick(0.02f);
  EXPECT_TRUE(operation->isDone);
  EXPECT_TRUE(operation->failed);
  const LoadErrors errors = operation->errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().ToString(), R"(scenes/Broken.json:/objects/0/components/0/idd: unknown field "idd" of Tracker)");
  EXPECT_TRUE(capture.ContainsError(errors.front().ToString()));
  EXPECT_EQ(active().name(), "Menu");
  const int menuUpdates = Tracker::updates["menu"];
  engine->Tick(0.02f);
  EXPECT_EQ(Tracker::updates["menu"], menuUpdates + 1);

  AsyncOperation unknown = SceneManager::LoadSceneAsync("Nowhere");
  // An unknown name needs no build, so the operation comes back already failed, without a tick; it
  // is never null, and the caller can read the reason from it.
  EXPECT_TRUE(unknown->isDone);
  EXPECT_TRUE(unknown->failed);
  EXPECT_EQ(unknown->errors().front().message, "LoadSceneAsync: no scene named \"Nowhere\" in the build list");
}

TEST_F(SceneLoadingTest, TheLatestRequestWins) {
  // Keeps Slow in the middle of its build while the second request arrives.
  Gate::Close();
  AsyncOperation slow = SceneManager::LoadSceneAsync("Slow");
  SceneManager::LoadScene("Next");
  // The earlier operation ends at the moment of the new request, before any tick, so code waiting
  // on it is not left hanging.
  EXPECT_TRUE(slow->isDone);
  EXPECT_TRUE(slow->failed);
  EXPECT_EQ(slow->errors().front().message, "replaced by a later load of Next");
  engine->Tick(0.02f);
  EXPECT_EQ(active().name(), "Next");
  // Lets the dropped build run on; the tick after it would be its chance to replace Next.
  Gate::Open();
  engine->Tick(0.02f);
  EXPECT_EQ(active().name(), "Next") << "the dropped build never swaps in";
}

// In lockstep the frames, not the loading thread's pace, decide: the first frame after the request
// waits for the build and shows it at 0.9, the next swaps it in, however slowly it was built.
TEST_F(SceneLoadingTest, InLockstepASlowOrQuickBuildSwapsOnTheSameFrames) {
  engine->scenes().SetLockstep(true);
  for (const int delayMs : {0, 60}) {
    SCOPED_TRACE("build held for " + std::to_string(delayMs) + " ms");
    Gate::Close();
    AsyncOperation operation = SceneManager::LoadSceneAsync("Slow");
    // The gate has to be opened from another thread: in lockstep the tick below waits for the
    // build, so the test's own thread could not open it any more. Up to the join only EXPECT is
    // used, since leaving early with the thread unjoined would end the whole program.
    std::thread opener([delayMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      Gate::Open();
    });
    EXPECT_FLOAT_EQ(operation->progress, 0.0f) << "the thread's progress is not shown in lockstep";
    engine->Tick(0.02f);
    opener.join();
    EXPECT_EQ(active().name(), "Menu");
    EXPECT_FALSE(operation->isDone);
    EXPECT_FLOAT_EQ(operation->progress, 0.9f);
    engine->Tick(0.02f);
    EXPECT_TRUE(operation->isDone);
    EXPECT_FLOAT_EQ(operation->progress, 1.0f);
    EXPECT_EQ(active().name(), "Slow");
    LoadErrors errors;
    // Back to Menu, which the second round expects to find running as the first did.
    ASSERT_TRUE(engine->scenes().LoadNow(0, errors)) << errors.ToString();
  }
}

TEST_F(SceneLoadingTest, InLockstepAFailedBuildIsReportedOnTheFirstFrame) {
  engine->scenes().SetLockstep(true);
  LogCapture capture;
  AsyncOperation operation = SceneManager::LoadSceneAsync("Broken");
  // No waiting loop is needed here: in lockstep this tick itself waits for the build to end, and a
  // failure has no swap to put off to the next frame.
  engine->Tick(0.02f);
  EXPECT_TRUE(operation->isDone);
  EXPECT_TRUE(operation->failed);
  EXPECT_EQ(active().name(), "Menu");
}

TEST_F(SceneLoadingTest, InLockstepAHeldSceneWaitsForActivation) {
  engine->scenes().SetLockstep(true);
  AsyncOperation operation = SceneManager::LoadSceneAsync(3);
  operation->allowSceneActivation = false;
  // The first tick brings the operation to 0.9 and the second would swap, so it is the second that
  // shows the scene being held.
  engine->Tick(0.02f);
  engine->Tick(0.02f);
  EXPECT_FALSE(operation->isDone);
  EXPECT_FLOAT_EQ(operation->progress, 0.9f);
  operation->allowSceneActivation = true;
  engine->Tick(0.02f);
  EXPECT_EQ(active().name(), "Next");
}

// The player's own scene file: read from outside the content folder, its prefab from inside it,
// and read again whenever its build index (the one after the list) or its name is loaded.
TEST_F(SceneLoadingTest, ASceneFileTakesTheIndexAfterTheListAndIsReadAgainOnEachLoad) {
  folder.Write("prefabs/crate.json", R"({"name": "Crate", "children": [{"name": "Lid"}]})");
  ScratchDir outside;
  const std::filesystem::path file = outside.path() / "my_level.json";
  std::ofstream(file) << R"({"objects": [{"name": "Mine", "components": [{"type": "Tracker", "id": "mine"}]},
                                         {"prefab": "prefabs/crate.json"}]})";
  // The list takes 0 to 3, so the added file gets 4. It can be loaded by that index, but it is not
  // counted as part of the list.
  const int index = engine->scenes().AddSceneFile(file);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4) << "the build list itself is unchanged";

  LoadErrors errors;
  ASSERT_TRUE(engine->scenes().LoadNow(index, errors)) << errors.ToString();
  // As with listed scenes, the name is the file name without its extension.
  EXPECT_EQ(active().name(), "my_level");
  EXPECT_EQ(active().buildIndex(), 4);
  EXPECT_NE(active().FindPath("/Crate/Lid"), nullptr) << "the prefab comes from the content folder";

  // A level's Retry reloads the active scene's index: the file as it is now.
  std::ofstream(file) << R"({"objects": [{"name": "Edited"}]})";
  // Goes through the active scene's own index, which therefore has to stay valid for a file
  // outside the list. Finding /Edited proves the file was read again and not taken from a stored
  // copy.
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
  engine->Tick(0.02f);
  EXPECT_NE(active().FindPath("/Edited"), nullptr);
  EXPECT_EQ(active().buildIndex(), 4);

  // Leaves the level first, so that /Edited at the end can only come from the new load.
  SceneManager::LoadScene("Menu");
  engine->Tick(0.02f);
  AsyncOperation operation = SceneManager::LoadSceneAsync("my_level");
  ASSERT_TRUE(Eventually([&] { return !engine->scenes().busy(); }));
  engine->Tick(0.02f);
  EXPECT_TRUE(operation->isDone);
  EXPECT_FALSE(operation->failed);
  EXPECT_NE(active().FindPath("/Edited"), nullptr) << "built in the background, found by its name";
}

TEST_F(SceneLoadingTest, ABrokenOrMissingSceneFileIsNamedAndKeepsTheRunningScene) {
  ScratchDir outside;
  struct Case {
    std::string contents;  // empty: no file at all
    std::string error;     // after the file's path
  };
  const Case cases[] = {
      {R"({"objects": [{"name": 5}]})", ":/objects/0/name: expected a non-empty name, got 5"},
      {R"({"objects": [{"prefab": "../prefabs/crate.json"}]})", ":/objects/0/prefab: cannot load prefab"},
      {"", ": no such file"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = outside.path() / "level.json";
    // All cases use one path, so the file of the case before has to go; otherwise the last one,
    // which writes nothing, would find it.
    std::filesystem::remove(file);
    if (!c.contents.empty()) std::ofstream(file) << c.contents;
    LoadErrors errors;
    EXPECT_FALSE(engine->scenes().LoadNow(engine->scenes().AddSceneFile(file), errors)) << c.error;
    // Looks for the expected text anywhere in the report, because a row may give just the
    // beginning of a message, as the prefab one does. The path in front is the full one, since the
    // file is not in the content folder.
    EXPECT_NE(errors.ToString().find(file.string() + c.error), std::string::npos) << errors.ToString();
    EXPECT_EQ(active().name(), "Menu");
  }
}

// A Scene works without an engine here. AddRoot and AddChild take ownership and give back a plain
// pointer to the object, which the checks compare with.
TEST(SceneObjects, PathsRootsAndCounts) {
  Scene scene("Test", -1);
  auto enemy = std::make_unique<GameObject>("Enemy");
  enemy->AddChild(std::make_unique<GameObject>("Gun"));
  auto second = std::make_unique<GameObject>("Enemy");
  // AddChild returns the child it added, so the chained call puts Glow under Shield, not beside
  // it.
  second->AddChild(std::make_unique<GameObject>("Shield"))->AddChild(std::make_unique<GameObject>("Glow"));
  GameObject* first = scene.AddRoot(std::move(enemy));
  GameObject* other = scene.AddRoot(std::move(second));
  EXPECT_EQ(scene.rootCount(), 2u);
  // Counts at every depth: two Enemies, Gun, Shield and Glow.
  EXPECT_EQ(scene.objectCount(), 5u);
  // Of two roots with the same name, the one added first is found.
  EXPECT_EQ(scene.FindRoot("Enemy"), first);
  EXPECT_EQ(scene.FindPath("/Enemy/Gun"), first->FindChild("Gun"));
  // Names may repeat at run time: the path finds whichever object has it.
  EXPECT_EQ(scene.FindPath("/Enemy/Shield/Glow"), other->FindChild("Shield")->FindChild("Glow"));
  EXPECT_EQ(other->FindChild("Shield")->scene(), &scene);
  EXPECT_EQ(scene.FindPath("/Enemy/Nothing"), nullptr);
  // A path needs a name after each slash: "/" does not stand for the scene, and a slash at the end
  // does not find Enemy.
  EXPECT_EQ(scene.FindPath("/"), nullptr);
  EXPECT_EQ(scene.FindPath("/Enemy/"), nullptr);
}

}  // namespace
