// The single instance of a scene component: found in the scene, never duplicated, searched
// again after a scene change, made fresh when the scene has none.

#include <gtest/gtest.h>

#include <memory>

#include "core/singleton_pattern.h"
#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/scene/scene.h"

namespace {

// A minimal component used to exercise SingletonPattern inside a running engine. Instance()
// returns the one in the scene or, if there is none, makes a new object carrying it. The tests
// swap the scene or destroy the holder between calls, then count the components to show that no
// stale or second one is left.
class Scoreboard : public Quarnex_Developer::SingletonPattern<Scoreboard> {
 public:
  int points = 0;
};

class SingletonPatternTest : public ::testing::Test {
 protected:
  // The type is registered under this name before any test creates or looks for one.
  SingletonPatternTest() { Registry::Global().Component<Scoreboard>("Scoreboard"); }
  std::size_t ScoreboardCount() { return FindObjectsOfType<Scoreboard>(true).size(); }

  Engine engine{EngineConfig{}};
};

TEST_F(SingletonPatternTest, ReturnsTheScenesOwnAndNeverMakesASecond) {
  Scoreboard* own = engine.world().CreateGameObject("Board")->AddComponent<Scoreboard>();
  EXPECT_EQ(Scoreboard::Instance(), own);
  EXPECT_EQ(Scoreboard::Instance(), own);
  EXPECT_EQ(ScoreboardCount(), 1u);
}

TEST_F(SingletonPatternTest, AfterASceneChangeTheNewScenesOneIsFound) {
  Scoreboard* first = engine.world().CreateGameObject("Board")->AddComponent<Scoreboard>();
  ASSERT_EQ(Scoreboard::Instance(), first);

  engine.world().ReplaceActiveScene(std::make_unique<Scene>("Next", -1));
  Scoreboard* second = engine.world().CreateGameObject("Board")->AddComponent<Scoreboard>();
  // A value the first board never had, so the check below shows whose data is read.
  second->points = 7;
  ASSERT_EQ(Scoreboard::Instance(), second);
  EXPECT_EQ(Scoreboard::Instance()->points, 7);
  // The old board went with its scene, leaving the new one as the single match.
  EXPECT_EQ(ScoreboardCount(), 1u);
}

TEST_F(SingletonPatternTest, ASceneWithoutOneGetsAFreshEmptyObject) {
  Scoreboard* made = Scoreboard::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->points, 0);
  // The object made on demand carries the component's name.
  EXPECT_EQ(made->gameObject()->name(), "Scoreboard");
  EXPECT_EQ(made->gameObject()->componentCount(), 2u);  // its Transform and the new component
  EXPECT_EQ(Scoreboard::Instance(), made);
  EXPECT_EQ(ScoreboardCount(), 1u);
}

TEST_F(SingletonPatternTest, ADestroyedInstanceIsReplacedOnTheNextUse) {
  GameObject* holder = engine.world().CreateGameObject("Board");
  Scoreboard* first = holder->AddComponent<Scoreboard>();
  ASSERT_EQ(Scoreboard::Instance(), first);
  Destroy(holder);
  // Runs a frame so that the destruction is carried out before the instance is asked for again.
  engine.Tick(0.02f);
  Scoreboard* next = Scoreboard::Instance();
  ASSERT_NE(next, nullptr);
  // One in total: the destroyed board is gone and a single replacement was made.
  EXPECT_EQ(ScoreboardCount(), 1u);
  EXPECT_TRUE(next->gameObject()->activeInHierarchy());
}

}  // namespace
