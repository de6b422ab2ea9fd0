// The shipped garage played from outside: the game binary, headless, plays
// content/scenes/test/garage_tour.input.json with clicks only (page, buy, a refused purchase, two
// coin-store items, select) and a second launch on the same data folder reads back what was bought.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/dump_lines.h"
#include "support/scratch_dir.h"

namespace {

const std::string kGarageFields =
    "Preferences.Coins,/Garage:BusSelection.ownedVehicles,/Garage:BusSelection.vehcileNumber,"
    "/Canvas/StorePanel:StoreManager.itemAmounts,/Canvas/BalancePanel/Balance:Text.text";

ProcessResult PlayGarage(const ScratchDir& data, const std::vector<std::string>& extra) {
  std::vector<std::string> argv = {GameBinary(), "--headless", "--scene", "BusSelection", "--data-dir",
                                   data.path().string(), "--dump", kGarageFields};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return RunProcess(argv);
}

TEST(GarageScene, ClicksPageBuyRefuseShopAndSelectAndASecondLaunchKeepsThePurchases) {
  const ScratchDir data;
  const ProcessResult first =
      PlayGarage(data, {"--input", std::string(TRANSFORMER_SOURCE_CONTENT) + "/scenes/test/garage_tour.input.json",
                        "--seconds", "14", "--dump-every", "60", "--log-level", "info"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::vector<nlohmann::json> dumps = DumpLines(first.out);
  ASSERT_GE(dumps.size(), 13u) << first.out;

  // Before the first click (frame 60, 1 s): the starting balance and vehicle 1.
  EXPECT_EQ(dumps[0]["Preferences.Coins"], 5000);
  EXPECT_EQ(dumps[0]["/Garage:BusSelection.ownedVehicles"], nlohmann::json({1, 0, 0, 0}));
  EXPECT_EQ(dumps[0]["/Canvas/BalancePanel/Balance:Text.text"], "5000");
  // After buying vehicle 2 (1500) at 2.5 s.
  EXPECT_EQ(dumps[2]["Preferences.Coins"], 3500);
  EXPECT_EQ(dumps[2]["/Garage:BusSelection.ownedVehicles"], nlohmann::json({1, 1, 0, 0}));
  // Vehicle 4 costs 4500: refused, nothing changes.
  EXPECT_NE(first.err.find("yOU DON HAVE ENOUGH  CASH"), std::string::npos) << first.err;
  EXPECT_EQ(dumps[5]["Preferences.Coins"], 3500);
  EXPECT_EQ(dumps[5]["/Garage:BusSelection.ownedVehicles"], nlohmann::json({1, 1, 0, 0}));
  // The store: a repair kit (300) and three nitros (500); the garage's balance follows on close.
  EXPECT_EQ(dumps[10]["Preferences.Coins"], 2700);
  EXPECT_EQ(dumps[10]["/Canvas/StorePanel:StoreManager.itemAmounts"], nlohmann::json({1, 3, 0}));
  EXPECT_EQ(dumps[10]["/Canvas/BalancePanel/Balance:Text.text"], "2700");
  // Paged back to vehicle 2 and selected: level select took the garage's place.
  EXPECT_EQ(dumps[11]["/Garage:BusSelection.vehcileNumber"], 2);
  EXPECT_TRUE(dumps.back()["/Garage:BusSelection.vehcileNumber"].is_null()) << dumps.back();
  EXPECT_EQ(first.err.find("error: click"), std::string::npos) << "every click reached its button: " << first.err;

  const ProcessResult second = PlayGarage(data, {"--frames", "5"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const std::vector<nlohmann::json> again = DumpLines(second.out);
  ASSERT_EQ(again.size(), 1u) << second.out;
  EXPECT_EQ(again[0]["Preferences.Coins"], 2700) << "no second starting balance";
  EXPECT_EQ(again[0]["/Garage:BusSelection.ownedVehicles"], nlohmann::json({1, 1, 0, 0}));
  EXPECT_EQ(again[0]["/Canvas/StorePanel:StoreManager.itemAmounts"], nlohmann::json({1, 3, 0}));
}

}  // namespace
