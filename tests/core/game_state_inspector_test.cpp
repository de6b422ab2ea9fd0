// The game state and the saved progress as the inspector sees them: the named globals
// "GameManager" and "Preferences", read live from whichever instance is current.

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/preferences.h"
#include "core/register_core_types.h"
#include "platform/app/engine.h"
#include "platform/content/inspector.h"
#include "platform/core/log.h"

namespace {

// Reads the two process-wide objects by name through the inspector, as a dump of chosen fields and
// as a type description. Registration must come before any spec is used, and both objects are
// reset around each test because they outlive it. The tests change state through the normal game
// calls and check that the next dump line shows it.
class GameStateInspectorTest : public ::testing::Test {
 protected:
  GameStateInspectorTest() {
    RegisterCoreTypes();
    GameManager::Reset();
    Preferences::Reset();
  }
  ~GameStateInspectorTest() override {
    GameManager::Reset();
    Preferences::Reset();
  }

  // Turns texts such as "GameManager.CurrentLevel" into one dump. A text that does not parse fails
  // the test but is left out, so the remaining fields are still dumped.
  static FieldDump DumpOf(std::initializer_list<const char*> texts) {
    std::vector<FieldSpec> specs;
    for (const char* text : texts) {
      std::string error;
      auto spec = FieldSpec::Parse(text, error);
      EXPECT_TRUE(spec) << error;
      if (spec) specs.push_back(*spec);
    }
    return FieldDump(specs);
  }

  Engine engine{EngineConfig{}};
};

TEST_F(GameStateInspectorTest, TheDumpFollowsTheGameStateAsItChanges) {
  // Built once and reused: each Line() call below reads the values afresh.
  FieldDump dump = DumpOf({"GameManager.CurrentLevel", "GameManager.SessionStatus", "GameManager.GameStatus",
                           "GameManager.leaderBoardID"});
  LogCapture log;
  Json line = dump.Line();
  EXPECT_EQ(line["GameManager.CurrentLevel"], 1);
  EXPECT_EQ(line["GameManager.SessionStatus"], 0);
  // An optional without a value is dumped as JSON null, which differs from the empty string
  // further down.
  EXPECT_EQ(line["GameManager.GameStatus"], nullptr) << "no outcome yet";
  EXPECT_EQ(line["GameManager.leaderBoardID"], kLeaderBoardID);

  GameManager::Instance().ChooseNextLevel();
  GameManager::Instance().GameStatus = "Loose";
  line = dump.Line();
  EXPECT_EQ(line["GameManager.CurrentLevel"], 2);
  EXPECT_EQ(line["GameManager.SessionStatus"], 1);
  EXPECT_EQ(line["GameManager.GameStatus"], "Loose");

  GameManager::Instance().GameStatus = "";  // revived
  EXPECT_EQ(dump.Line()["GameManager.GameStatus"], "");

  // A fresh launch's state is the one read, not the forgotten one.
  GameManager::Reset();
  // The same dump, made before the reset, must show level 1 and not the 2 reached above.
  EXPECT_EQ(dump.Line()["GameManager.CurrentLevel"], 1);
  // Reading known fields must not log anything, even while the outcome is null.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

TEST_F(GameStateInspectorTest, TheSavedProgressIsReadAsTheGameSeesIt) {
  // The store is filled before the first read, because Preferences loads it once and keeps its own
  // copy.
  engine.store().SetInt("level", 4);
  engine.store().SetInt("coins", 750);
  engine.store().SetInt("score", 1200);
  FieldDump dump = DumpOf({"Preferences.Level", "Preferences.Coins", "Preferences.Score", "Preferences.isRate",
                           "Preferences.RateUs"});
  Json line = dump.Line();
  EXPECT_EQ(line["Preferences.Level"], 4);
  EXPECT_EQ(line["Preferences.Coins"], 750);
  EXPECT_EQ(line["Preferences.Score"], 1200);
  // Neither rating key was stored, so these two show the defaults, 0 and 1.
  EXPECT_EQ(line["Preferences.isRate"], 0);
  EXPECT_EQ(line["Preferences.RateUs"], 1);

  Preferences::Instance().SetCoins(Preferences::Instance().Coins() - 250);
  // 750 - 250 = 500: the dump follows the live object after its first load.
  EXPECT_EQ(dump.Line()["Preferences.Coins"], 500);
}

TEST_F(GameStateInspectorTest, DescribeShowsTheProgressAsReadOnlyAndTheGameStateAsFields) {
  auto progress = DescribeType("Preferences");
  ASSERT_TRUE(progress);
  EXPECT_EQ((*progress)["kind"], "global");
  std::vector<std::string> names;
  for (const Json& field : (*progress)["fields"]) {
    names.push_back(field["name"]);
    // The saved values can be looked at but not set through the inspector; changes go through the
    // setters, which also write the store.
    EXPECT_EQ(field["readOnly"], true) << field.dump();
    EXPECT_EQ(field["type"], "int");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Level", "Coins", "Score", "isRate", "RateUs"}));

  auto game = DescribeType("GameManager");
  ASSERT_TRUE(game);
  EXPECT_EQ((*game)["kind"], "global");
  // Fields keep a fixed order in the description, and index 2 is the third.
  EXPECT_EQ((*game)["fields"][2]["name"], "GameStatus");
  EXPECT_EQ((*game)["fields"][2]["type"], "string or null");
  // A writable field has no "readOnly" key at all, rather than one set to false.
  EXPECT_FALSE((*game)["fields"][2].contains("readOnly"));
}

}  // namespace
