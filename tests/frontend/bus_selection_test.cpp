// The garage: the first opening's balance and vehicle 1, paging with wrap-around, buying with
// coins (saved with the vehicle in one transaction), selecting, leaving, and the camera glide.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontend/garage_fixture.h"
#include "level/player_spawn.h"
#include "platform/core/log.h"
#include "platform/math/conventions.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/key_value_store.h"
#include "support/scratch_dir.h"

namespace {

// Drives the garage through its public methods in a scene built by the fixture, then compares the
// texts, the lock and buy objects, the coins and the saved keys with what is expected. A test that
// needs a saved state puts it in the store before MakeGarage, because that call enables the screen
// and so triggers its first opening. Paging changes the shown vehicle, and buying or selecting
// then acts on that one. The table tests rebuild scene, store and preferences for each row, since
// one engine serves all rows. The last test keeps its store in a folder and opens that a second
// time.
struct OpeningCase {
  const char* name;
  bool visitedBefore;  // "Vehicle1" already saved
  int coinsBefore;
  int coinsAfter;
};

// The starting balance comes once, with vehicle 1; it never takes coins away.
TEST_F(GarageTest, TheFirstOpeningGivesTheStartingBalanceOnceAndNeverLowersIt) {
  const OpeningCase cases[] = {
      {.name = "first launch", .visitedBefore = false, .coinsBefore = 0, .coinsAfter = 5000},
      {.name = "a few coins earned", .visitedBefore = false, .coinsBefore = 1200, .coinsAfter = 5000},
      {.name = "rich before the garage", .visitedBefore = false, .coinsBefore = 9000, .coinsAfter = 9000},
      {.name = "coming back after spending", .visitedBefore = true, .coinsBefore = 700, .coinsAfter = 700},
  };
  for (const OpeningCase& c : cases) {
    engine.world().ReplaceActiveScene(std::make_unique<Scene>("BusSelection", 2));
    engine.store().DeleteAll();
    // With this key present the opening does not count as the first, so 700 coins stay 700 instead
    // of rising to 5000.
    if (c.visitedBefore) engine.store().SetInt("Vehicle1", 1);
    engine.store().SetInt("coins", c.coinsBefore);
    // Reset comes after the store is filled, so the preferences the garage uses next cannot carry
    // over the coins of the row before.
    Preferences::Reset();
    // MakeGarage appends to specs. Without this the list would still begin with pointers to the
    // panels of the replaced scene.
    specs.clear();
    MakeGarage({0, 1500});
    EXPECT_EQ(Preferences::Instance().Coins(), c.coinsAfter) << c.name;
    // SavedKey gives -1 for a missing key, so this also proves that the balance was written and
    // not just held in memory.
    EXPECT_EQ(SavedKey("coins"), c.coinsAfter) << c.name;
    EXPECT_EQ(SavedKey("Vehicle1"), 1) << c.name;
    EXPECT_EQ(balance->text, std::to_string(c.coinsAfter)) << c.name;
    EXPECT_EQ(price->text, "Owned") << c.name;
    EXPECT_FALSE(lockImage->activeSelf()) << c.name;
    EXPECT_FALSE(buyButton->activeSelf()) << c.name;
  }
}

// With three vehicles the steps go 1, left to 3 (wrap), 2, right to 3, 1 (wrap), 2. Vehicle
// numbers count from 1 and activeObjectIdx from 0, so the two must differ by one after each step.
TEST_F(GarageTest, PagingWrapsBothWaysAndShowsOnlyTheShownVehiclesPanel) {
  MakeGarage({0, 1500, 3000});
  enum class Page { Left, Right };
  const struct {
    Page page;
    int number;
  } steps[] = {
      {Page::Left, 3}, {Page::Left, 2}, {Page::Right, 3}, {Page::Right, 1}, {Page::Right, 2},
  };
  EXPECT_EQ(ShownSpecs(), 1);
  for (const auto& step : steps) {
    if (step.page == Page::Left) garage->LeftFun();
    else garage->RightFun();
    EXPECT_EQ(BusSelection::vehcileNumber, step.number);
    EXPECT_EQ(garage->activeObjectIdx, step.number - 1);
    EXPECT_EQ(ShownSpecs(), step.number);
    EXPECT_EQ(GarageChoice::VehicleNumber(), step.number) << "the level manager sees the shown vehicle";
  }
  // The walk ends on vehicle 2, which was never bought, so its price shows together with the lock
  // and the buy button.
  EXPECT_EQ(price->text, "1500");
  EXPECT_TRUE(lockImage->activeSelf());
  EXPECT_TRUE(buyButton->activeSelf());
}

TEST_F(GarageTest, BuyingSpendsThePriceAndOwnsTheVehicle) {
  // Marks the garage as visited, so the balance stays at 4500 and is not raised to 5000. The sums
  // are 4500 - 1500 = 3000, then 3000 - 3000 = 0.
  engine.store().SetInt("Vehicle1", 1);
  engine.store().SetInt("coins", 4500);
  MakeGarage({0, 1500, 3000, 5000});
  garage->RightFun();
  garage->BuyButton();
  EXPECT_EQ(Preferences::Instance().Coins(), 3000);
  EXPECT_EQ(SavedKey("Vehicle2"), 1);
  EXPECT_EQ(price->text, "Owned");
  EXPECT_EQ(balance->text, "3000");
  EXPECT_FALSE(buyButton->activeSelf());
  EXPECT_FALSE(lockImage->activeSelf());

  // Exactly the balance: nothing left.
  garage->RightFun();
  garage->BuyButton();
  EXPECT_EQ(Preferences::Instance().Coins(), 0);
  EXPECT_EQ(price->text, "Owned");
  // Vehicle 4 costs 5000 and is not bought, so its entry alone stays 0.
  EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), garage->ownedVehicles());
}

TEST_F(GarageTest, APurchaseThatCannotBeMadeChangesNothing) {
  const struct {
    const char* name;
    int coins;
    int savedKey;  // of vehicle 2 before the press; -1: none
  } cases[] = {
      {.name = "one coin short", .coins = 1499, .savedKey = -1},
      {.name = "already owned", .coins = 5000, .savedKey = 1},
      {.name = "a key that is neither 0 nor 1", .coins = 5000, .savedKey = 2},
  };
  for (const auto& c : cases) {
    engine.world().ReplaceActiveScene(std::make_unique<Scene>("BusSelection", 2));
    engine.store().DeleteAll();
    engine.store().SetInt("Vehicle1", 1);
    engine.store().SetInt("coins", c.coins);
    // At -1 the key is left unwritten. SavedKey answers -1 for a missing key too, so the same
    // number serves for the check after the press.
    if (c.savedKey >= 0) engine.store().SetInt("Vehicle2", c.savedKey);
    Preferences::Reset();
    specs.clear();
    MakeGarage({0, 1500});
    garage->RightFun();
    // The text differs from row to row, so it is read after paging and compared with itself
    // instead of with a fixed string.
    const std::string priceShown = price->text;
    LogCapture log;
    garage->BuyButton();
    // All three refusals log this one line, even the two where 5000 coins would cover the price of
    // 1500.
    EXPECT_EQ(log.Count("yOU DON HAVE ENOUGH  CASH"), 1) << c.name;
    EXPECT_EQ(Preferences::Instance().Coins(), c.coins) << c.name;
    EXPECT_EQ(SavedKey("Vehicle2"), c.savedKey) << c.name;
    EXPECT_EQ(price->text, priceShown) << c.name;
  }
}

// A key of 2 is neither owned nor for sale: the price text keeps what it showed before.
TEST_F(GarageTest, AnUnknownKeyValueShowsNeitherOwnedNorAPrice) {
  engine.store().SetInt("Vehicle1", 1);
  engine.store().SetInt("Vehicle3", 2);
  MakeGarage({0, 1500, 3000});
  // Stops at vehicle 2 first, so that the text holds a known 1500. Showing vehicle 3 as for sale
  // would turn it into 3000.
  garage->RightFun();
  ASSERT_EQ(price->text, "1500");
  garage->RightFun();
  EXPECT_EQ(price->text, "1500");
  LogCapture log;
  garage->SelectVehicle();
  Tick();
  EXPECT_EQ(log.Count("Please puy the Bus first"), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "BusSelection");
}

TEST_F(GarageTest, SelectingAVehicleNotOwnedStaysInTheGarage) {
  MakeGarage({0, 1500});
  garage->RightFun();
  LogCapture log;
  garage->SelectVehicle();
  // Two frames are what a successful selection needs to reach the next scene, so a load wrongly
  // asked for would show here.
  Tick(2);
  EXPECT_EQ(log.Count("Please puy the Bus first"), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "BusSelection");
}

TEST_F(GarageTest, SelectingAnOwnedVehicleGoesToLevelSelectAndKeepsItsNumber) {
  MakeGarage({0, 1500, 3000});
  // Left from vehicle 1 wraps to vehicle 3. The first opening gave 5000 coins, enough for its
  // price of 3000.
  garage->LeftFun();
  garage->BuyButton();
  garage->SelectVehicle();
  Tick(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "LevelSelect");
  EXPECT_EQ(BusSelection::vehcileNumber, 3);
  EXPECT_EQ(GarageChoice::VehicleNumber(), 3);
}

TEST_F(GarageTest, BackGoesToTheMainMenu) {
  MakeGarage({0});
  garage->BackButton();
  Tick(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
}

TEST_F(GarageTest, TheCameraGlidesToTheShownVehicleAndTakesItsRotation) {
  MakeGarage({0, 1500});
  garage->cameraOffset = {0, 2, 0};
  garage->buses[1]->transform()->SetRotation(Math::Euler(10, 0, 0));
  garage->RightFun();
  Tick();
  Transform* view = camera->transform();
  EXPECT_LT(Math::Angle(view->rotation(), garage->buses[1]->transform()->rotation()), 0.01f);
  // The goal is 15 units behind the vehicle along the camera's own view direction, plus the
  // offset. It is worked out after the first frame, when the camera already has the vehicle's
  // rotation, so forward is final.
  const Vector3 target = garage->buses[1]->transform()->position() - view->forward() * 15.0f + Vector3{0, 2, 0};
  const float first = Math::Distance(view->position(), target);
  Tick(200);
  EXPECT_LT(Math::Distance(view->position(), target), 0.01f);
  EXPECT_GT(first, 1.0f) << "it glides, it does not jump";
}

// The folder is made before the engine that saves into it.
struct SavedGarageFolder {
  ScratchDir data;
};
// Bases are built from left to right, so the folder exists when GarageTest passes its path to the
// engine, and it outlives the engine on the way down. As a member of this class it would be built
// too late.
class SavedGarageTest : protected SavedGarageFolder, public GarageTest {
 protected:
  SavedGarageTest() : GarageTest(data.path()) {}
};

// What a second launch reads: the spent coins and the bought vehicle, both on disk.
TEST_F(SavedGarageTest, APurchaseIsOnDiskAtOnce) {
  MakeGarage({0, 1500});
  garage->RightFun();
  garage->BuyButton();
  // Opened while the engine still runs and with no frame in between, so the purchase itself must
  // have written the file. The coins are 5000 - 1500 = 3500.
  auto disk = KeyValueStore::Open(data.path());
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->GetInt("coins"), 3500);
  EXPECT_EQ(disk->GetInt("Vehicle2"), 1);
  EXPECT_EQ(disk->GetInt("Vehicle1"), 1);
}

}  // namespace
