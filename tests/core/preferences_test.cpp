// Saved progress: defaults on a first launch, one read of the store, and write-through of all
// five keys on every change.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "core/preferences.h"
#include "support/scratch_dir.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/store/key_value_store.h"

namespace {

// Checks how Preferences loads from and writes to the running engine's key-value store. The first
// Instance() call after a Reset() reads the store, so tests put their values there first; later
// reads come from memory. Each setter writes all five keys listed here, and tests with a data
// directory open a second store on it to see what really reached the disk.
constexpr const char* kKeys[] = {"israte", "level", "coins", "rateUs", "score"};

class PreferencesTest : public ::testing::Test {
 protected:
  // The instance belongs to the process, so values loaded by an earlier test would otherwise
  // remain.
  PreferencesTest() { Preferences::Reset(); }
  ~PreferencesTest() override { Preferences::Reset(); }
};

TEST_F(PreferencesTest, FirstLaunchWithAnEmptyStoreGivesTheDefaults) {
  Engine engine{EngineConfig{}};
  const Preferences& saved = Preferences::Instance();
  EXPECT_EQ(saved.Level(), 1);
  EXPECT_EQ(saved.Coins(), 0);
  EXPECT_EQ(saved.RateUs(), 1);
  EXPECT_EQ(saved.isRate(), 0);
  EXPECT_EQ(saved.Score(), 0);
  // Reading writes nothing.
  for (const char* key : kKeys) EXPECT_FALSE(engine.store().HasKey(key)) << key;
}

TEST_F(PreferencesTest, TheStoreIsReadOnceOnFirstUse) {
  Engine engine{EngineConfig{}};
  engine.store().SetInt("level", 4);
  engine.store().SetInt("coins", 750);
  engine.store().SetInt("rateUs", 0);
  engine.store().SetInt("israte", 1);
  engine.store().SetInt("score", 1200);
  const Preferences& saved = Preferences::Instance();
  EXPECT_EQ(saved.Level(), 4);
  EXPECT_EQ(saved.Coins(), 750);
  EXPECT_EQ(saved.RateUs(), 0);
  EXPECT_EQ(saved.isRate(), 1);
  EXPECT_EQ(saved.Score(), 1200);

  // Afterwards the fields are the truth: a change behind its back is not seen.
  engine.store().SetInt("coins", 5);
  // The store now says 5, but the loaded 750 stands.
  EXPECT_EQ(Preferences::Instance().Coins(), 750);
}

// A saved level below 1 (a damaged or hand-edited store) is read as level 1, so winning level 1
// is saved again; any level from 1 up is kept as it was saved.
TEST_F(PreferencesTest, ASavedLevelBelowOneIsReadAsTheFirstLevel) {
  const struct {
    int saved;
    int read;
  } cases[] = {{-5, 1}, {0, 1}, {std::numeric_limits<int>::min(), 1}, {1, 1}, {2, 2}, {250, 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    // Without this the level loaded for the previous case would be returned again.
    Preferences::Reset();
    Engine engine{EngineConfig{}};
    engine.store().SetInt("level", c.saved);
    LogCapture log;
    EXPECT_EQ(Preferences::Instance().Level(), c.read);
    // The message must appear for levels below 1 and stay away for valid ones, so both directions
    // are checked.
    EXPECT_EQ(log.Contains("the saved level " + std::to_string(c.saved) + " is not a level"), c.saved < 1);
    // The correction lives in memory: a stored -5 is read as 1 but remains -5 in the store.
    EXPECT_EQ(engine.store().GetInt("level"), c.saved) << "reading writes nothing";
  }
}

struct SetterCase {
  const char* name;
  std::function<void(Preferences&)> set;
  const char* key;
  int expected;
};

TEST_F(PreferencesTest, EveryChangeRewritesAllFiveKeysDurablyEvenWhenUnchanged) {
  const SetterCase cases[] = {
      {"coins unchanged", [](Preferences& p) { p.SetCoins(p.Coins()); }, "coins", 0},
      {"coins spent", [](Preferences& p) { p.SetCoins(p.Coins() - 30); }, "coins", -30},
      {"level", [](Preferences& p) { p.SetLevel(3); }, "level", 3},
      {"rateUs", [](Preferences& p) { p.SetRateUs(0); }, "rateUs", 0},
      {"isRate", [](Preferences& p) { p.SetIsRate(1); }, "israte", 1},
      {"score", [](Preferences& p) { p.SetScore(99); }, "score", 99},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so keys written by an earlier case cannot satisfy the checks.
    ScratchDir data;
    Preferences::Reset();
    EngineConfig config;
    config.dataDir = data.path();
    Engine engine(config);
    c.set(Preferences::Instance());

    // A second connection sees only what was committed to disk.
    std::unique_ptr<KeyValueStore> reader = KeyValueStore::Open(data.path());
    ASSERT_TRUE(reader);
    for (const char* key : kKeys) EXPECT_TRUE(reader->HasKey(key)) << key;
    // No case writes -1000, so a missing key cannot pass for a stored 0. Spending 30 from 0 coins
    // stores -30: the setter does not stop at zero.
    EXPECT_EQ(reader->GetInt(c.key, -1000), c.expected);
    // Setting another value also writes the level, here its default of 1.
    EXPECT_EQ(reader->GetInt("level", -1000), c.key == std::string("level") ? c.expected : 1);
  }
}

TEST_F(PreferencesTest, SavedProgressSurvivesARestart) {
  ScratchDir data;
  EngineConfig config;
  config.dataDir = data.path();
  {
    // The inner block ends this engine before a second one opens the same directory.
    Engine engine(config);
    Preferences::Instance().SetLevel(2);
    Preferences::Instance().SetCoins(40);
  }
  Preferences::Reset();  // a new launch
  Engine engine(config);
  EXPECT_EQ(Preferences::Instance().Level(), 2);
  EXPECT_EQ(Preferences::Instance().Coins(), 40);
}

TEST_F(PreferencesTest, WithoutAnEngineTheProgressStaysInMemoryWithAnError) {
  LogCapture log;
  Preferences& saved = Preferences::Instance();
  saved.SetCoins(10);
  // The change is kept in memory although it cannot be saved, and the error tells of it.
  EXPECT_EQ(saved.Coins(), 10);
  EXPECT_TRUE(log.ContainsError("no engine is running"));
}

}  // namespace

namespace {

// A purchase reaches the disk whole: the new balance and what was bought, in one save.
TEST_F(PreferencesTest, APurchaseSavesTheCoinsAndWhatItBuysTogether) {
  const struct {
    const char* name;
    void (*buy)(Preferences&);
    int coins;
    const char* key;
    int value;
  } cases[] = {
      {"set a vehicle", [](Preferences& p) { p.SetCoinsAndInt(3500, "Vehicle2", 1); }, 3500, "Vehicle2", 1},
      {"add to an item", [](Preferences& p) { p.SpendAndAdd(400, "AmmoCrates", 5); }, 600, "AmmoCrates", 7},
      {"add to the coins", [](Preferences& p) { p.SpendAndAdd(250, "coins", 600); }, 1350, "coins", 1350},
      {"saturate", [](Preferences& p) { p.SpendAndAdd(0, "AmmoCrates", std::numeric_limits<int>::max()); }, 1000,
       "AmmoCrates", std::numeric_limits<int>::max()},
  };
  // From 1000 coins and 2 crates: spending 400 for 5 crates leaves 600 and 7. When the item is the
  // coins themselves both changes apply, 1000 - 250 + 600 = 1350. Adding the largest int to 2
  // stops at that int instead of overflowing.
  for (const auto& c : cases) {
    ScratchDir data;
    {
      EngineConfig config;
      config.dataDir = data.path();
      Engine engine{config};
      engine.store().SetInt("coins", 1000);
      engine.store().SetInt("AmmoCrates", 2);
      ASSERT_TRUE(engine.store().Save());
      // Reset after the store is filled, so the purchase starts from these 1000 coins.
      Preferences::Reset();
      c.buy(Preferences::Instance());
      EXPECT_EQ(Preferences::Instance().GetInt(c.key), c.value) << c.name;
      // Opened while the engine is still running, so a write held back until shutdown would be
      // missed here.
      auto disk = KeyValueStore::Open(data.path());  // a second reader sees only what is committed
      ASSERT_TRUE(disk);
      EXPECT_EQ(disk->GetInt("coins"), c.coins) << c.name;
      EXPECT_EQ(disk->GetInt(c.key), c.value) << c.name;
    }
    Preferences::Reset();
  }
}

}  // namespace
