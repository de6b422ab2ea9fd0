// Saved progress under the worst a player's machine does: the game killed (SIGKILL) at random
// moments while it saves, and a data folder it cannot write. After every kill the store must open
// without being moved aside, pass SQLite's full integrity check and hold every value whose save had
// returned; a full disk (a small tmpfs over the data folder) and a read-only folder leave the game
// running, said once, with nothing saved lost. Two programs are killed: the game binary winning level 1 (its one saved change, the
// level, is set back to 1 before each run), the game binary buying in its garage and coin store
// (no purchase may be on disk without the coins it cost, nor the coins without the purchase), and
// save_loop, which saves coins and bought vehicles the way the garage does. TRANSFORMER_KILL_TRIALS sets the number of runs of each killed
// (default 40), TRANSFORMER_KILL_SEED the random moments (default 1).
//   TRANSFORMER_KILL_TRIALS=400 ctest --preset default -L save-integrity --output-on-failure

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/key_value_store.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// The last N of the "saved N" lines a save_loop run printed; 0 for none.
int LastSaved(const std::string& out) {
  const std::size_t at = out.rfind("saved ");
  return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + 6);
}

// Opens the store as the game does and checks it after a kill; the values are left in `store`.
void ExpectHealthyStore(const fs::path& folder, std::unique_ptr<KeyValueStore>& store) {
  EXPECT_EQ(KeyValueStore::CheckIntegrity(folder), "");
  store = KeyValueStore::Open(folder);
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->quarantined()) << "a killed save must never look damaged";
}

void SaveProgress(const fs::path& folder, const std::vector<std::pair<std::string, int>>& values) {
  auto store = KeyValueStore::Open(folder);
  ASSERT_TRUE(store);
  for (const auto& [key, value] : values) store->SetInt(key, value);
  ASSERT_TRUE(store->Save());
}

// Counts the lines of `text` that hold `part`.
int LinesWith(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// A run of level 1 on saved progress of 750 coins at level 1 that could not save: it played on to
// the end with the win counted for the run, said so in one line, and left the store as it was.
void ExpectPlayedOnWithoutLosingTheSave(const ProcessResult& r, const fs::path& data) {
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(R"("Preferences.Coins":750)"), std::string::npos) << "the saved coins are read: " << r.out;
  EXPECT_NE(r.out.find(R"("Preferences.Level":2)"), std::string::npos) << "the win counts for this run: " << r.out;
  EXPECT_EQ(LinesWith(r.err, "error: store: "), 1) << "said once: " << r.err;
  EXPECT_EQ(r.err.find("Preferences: progress saved"), std::string::npos) << r.err;
  std::unique_ptr<KeyValueStore> store;
  ExpectHealthyStore(data, store);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("coins"), 750);
  EXPECT_EQ(store->GetInt("level"), 1);
}

class SaveIntegrity : public ::testing::Test {
 protected:
  SaveIntegrity() : trials(FromEnvironment("TRANSFORMER_KILL_TRIALS", 40)), random(FromEnvironment("TRANSFORMER_KILL_SEED", 1)) {
    fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
  }

  // The level-1 win from the level flow tests: the instruction and the tutorial's two messages.
  std::string WinScript() const {
    const fs::path file = scratch.path() / "level1_win.json";
    std::ofstream(file) << R"({ "events": [
      { "t": 3.0, "click": "/Dialogs/InstructionPanel/OkButton" },
      { "t": 4.0, "click": "/Dialogs/TutorialPanel/Message1/OkButton" },
      { "t": 8.0, "click": "/Dialogs/TutorialPanel/Message2/OkButton" } ] })";
    return file.string();
  }

  std::vector<std::string> PlayLevelOne(const fs::path& data, const std::vector<std::string>& before = {}) const {
    std::vector<std::string> argv = before;
    for (const std::string& arg : {GameBinary(), std::string("--headless"), std::string("--scene"), std::string("GamePlay"),
                                   std::string("--level"), std::string("1"), std::string("--input"), WinScript(),
                                   std::string("--seconds"), std::string("15"), std::string("--data-dir"), data.string(),
                                   std::string("--log-level"), std::string("info")})
      argv.push_back(arg);
    return argv;
  }

  ScratchDir scratch;
  const int trials;
  std::mt19937 random;
};

TEST_F(SaveIntegrity, TheGameKilledWhileItWinsLosesNoSavedLevel) {
  const fs::path data = scratch.path() / "save";
  SaveProgress(data, {{"level", 1}});
  const std::vector<std::string> run = PlayLevelOne(data);
  // A whole run first: how long one takes here, and that it saves level 2.
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult whole = RunProcess(run);
  const auto length = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  ASSERT_NE(whole.err.find("Preferences: progress saved (level 2"), std::string::npos) << whole.err;

  // The save comes near the end of the run (the win's dialog), so the kills fall in its second half.
  std::uniform_int_distribution<long> moment(length.count() / 2, length.count());
  int killed = 0, killedAfterTheSave = 0;
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    SaveProgress(data, {{"level", 1}});
    const ProcessResult r = RunProcess(run, {}, milliseconds(moment(random)));
    const bool saved = r.err.find("Preferences: progress saved (level 2") != std::string::npos;
    killed += r.timedOut;
    killedAfterTheSave += r.timedOut && saved;
    std::unique_ptr<KeyValueStore> store;
    ExpectHealthyStore(data, store);
    if (!store) continue;
    if (saved) EXPECT_EQ(store->GetInt("level"), 2);
    else EXPECT_TRUE(store->GetInt("level") == 1 || store->GetInt("level") == 2) << store->GetInt("level");
  }
  std::printf("game binary: %d runs of %lld ms, %d killed (%d after the save had returned)\n", trials,
              static_cast<long long>(length.count()), killed, killedAfterTheSave);
}

// What the shipped garage sells and for how much, read from its scene: the price of one unit of
// each saved key (a vehicle's key counts 1 when owned; an item's key counts AmountToGive a purchase).
std::map<std::string, double> GarageCosts() {
  std::ifstream file(std::string(TRANSFORMER_SOURCE_CONTENT) + "/scenes/BusSelection.json");
  const nlohmann::json scene = nlohmann::json::parse(file);
  std::map<std::string, double> costs;
  for (const nlohmann::json& object : scene["objects"]) {
    std::vector<const nlohmann::json*> todo = {&object};
    while (!todo.empty()) {
      const nlohmann::json& o = *todo.back();
      todo.pop_back();
      if (o.contains("components")) {
        for (const nlohmann::json& c : o.at("components")) {
          if (c["type"] == "BusSelection")
            for (std::size_t i = 1; i < c["prices"].size(); ++i)
              costs["Vehicle" + std::to_string(i + 1)] = c["prices"][i].get<double>();
          if (c["type"] == "StoreManager")
            for (const nlohmann::json& item : c["VirtualItems"])
              costs[item["ItemKey"].get<std::string>()] = item["Price"].get<double>() / item["AmountToGive"].get<double>();
        }
      }
      if (o.contains("children"))
        for (const nlohmann::json& child : o.at("children")) todo.push_back(&child);
    }
  }
  return costs;
}

// Every kill leaves the garage's books balanced: the starting 5000 coins are what is left plus
// what everything saved as bought cost. A purchase saved in two steps would break that.
TEST_F(SaveIntegrity, TheGameKilledWhileItBuysNeverSavesHalfAPurchase) {
  const std::map<std::string, double> costs = GarageCosts();
  ASSERT_EQ(costs.size(), 6u) << "three vehicles for sale and three store items";
  const fs::path data = scratch.path() / "garage";
  const std::vector<std::string> run = {GameBinary(), "--headless", "--scene", "BusSelection", "--input",
                                        std::string(TRANSFORMER_SOURCE_CONTENT) + "/scenes/test/garage_tour.input.json",
                                        "--seconds", "14", "--data-dir", data.string(), "--log-level", "info"};
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult whole = RunProcess(run);
  const auto length = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  ASSERT_EQ(LinesWith(whole.err, "Preferences: progress saved"), 4) << "the opening, a vehicle and two items: " << whole.err;

  std::uniform_int_distribution<long> moment(1, length.count());
  int killed = 0, killedMidTour = 0;
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    fs::remove_all(data);
    const ProcessResult r = RunProcess(run, {}, milliseconds(moment(random)));
    const int saves = LinesWith(r.err, "Preferences: progress saved");
    killed += r.timedOut;
    killedMidTour += r.timedOut && saves > 0 && saves < 4;
    if (!fs::exists(data / "progress.db")) continue;  // killed before the store was made
    std::unique_ptr<KeyValueStore> store;
    ExpectHealthyStore(data, store);
    if (!store) continue;
    if (!store->HasKey("Vehicle1")) {
      EXPECT_FALSE(store->HasKey("coins")) << "coins without the first opening's vehicle";
      continue;
    }
    double spent = 0;
    for (const auto& [key, cost] : costs) spent += cost * store->GetInt(key);
    EXPECT_EQ(store->GetInt("coins") + spent, 5000) << "coins " << store->GetInt("coins") << ", bought worth " << spent;
    // What the run said it had saved is on disk (a later save may be there too).
    if (saves >= 2) {
      EXPECT_EQ(store->GetInt("Vehicle2"), 1);
    }
  }
  std::printf("garage: %d runs of %lld ms, %d killed (%d between its purchases)\n", trials,
              static_cast<long long>(length.count()), killed, killedMidTour);
}

TEST_F(SaveIntegrity, SavingCoinsAndVehiclesKilledAtRandomLosesNothingSaved) {
  const fs::path data = scratch.path() / "save";
  // The kills fall in the first 120 ms of saving, after the loop's start-up, which a loaded
  // machine stretches: one round run to its end first tells how long that takes here.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(RunProcess({SAVE_LOOP, data.string(), "1"}).exitCode, 0);
  const long startUp = static_cast<long>(
      std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started).count());
  std::uniform_int_distribution<long> moment(startUp / 2 + 1, startUp / 2 + 120);
  int rounds = 1;
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    const ProcessResult r = RunProcess({SAVE_LOOP, data.string()}, {}, milliseconds(moment(random)));
    ASSERT_TRUE(r.timedOut) << "the loop runs until it is killed: " << r.err;
    std::unique_ptr<KeyValueStore> store;
    ExpectHealthyStore(data, store);
    if (!store) continue;
    const int saved = std::max(LastSaved(r.out), rounds);
    // The round being saved when the kill came may or may not have reached the disk.
    const int held = store->GetInt("coins") / 10;
    EXPECT_TRUE(held == saved || held == saved + 1) << "saved " << saved << ", the store holds " << held;
    for (int vehicle = 1; vehicle <= held; ++vehicle) EXPECT_EQ(store->GetInt("Vehicle" + std::to_string(vehicle)), 1) << vehicle;
    EXPECT_FALSE(store->HasKey("Vehicle" + std::to_string(held + 1)));
    rounds = held;
  }
  std::printf("save_loop: %d kills, %d rounds saved in all\n", trials, rounds);
  EXPECT_GT(rounds, trials) << "the kills came too early to test saving";
}

// A folder the game cannot write: it reads the saved progress, plays on, says so once, and the
// file stays as it was.
TEST_F(SaveIntegrity, AReadOnlyDataFolderKeepsTheGameRunningAndTheSavedProgress) {
  const fs::path data = scratch.path() / "save";
  SaveProgress(data, {{"coins", 750}, {"level", 1}});
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // Permissions do not stop root: run the game as nobody then.
  const std::vector<std::string> asNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  std::vector<std::string> run = PlayLevelOne(data, geteuid() == 0 ? asNobody : std::vector<std::string>{});
  for (const char* arg : {"--dump", "Preferences.Level,Preferences.Coins"}) run.push_back(arg);
  const ProcessResult r = RunProcess(run);
  fs::permissions(data, fs::perms::owner_all);
  EXPECT_NE(r.err.find("progress.db: cannot be written"), std::string::npos) << r.err;
  ExpectPlayedOnWithoutLosingTheSave(r, data);
}

// A full disk two ways: a small tmpfs over the data folder (where a mount namespace can be made)
// and a limit on the size of each file (everywhere), so no machine skips these.
class FullDisk : public SaveIntegrity, public ::testing::WithParamInterface<bool> {
 protected:
  EnvironmentChanges Environment() const {
    if (GetParam()) return {{"SMALL_DISK_FILE_LIMIT", "1"}};
    return {{"SMALL_DISK_FILE_LIMIT", std::nullopt}};
  }
};

TEST_P(FullDisk, KeepsTheGameRunningAndTheSavedProgress) {
  const fs::path data = scratch.path() / "save";
  SaveProgress(data, {{"coins", 750}, {"level", 1}});
  std::vector<std::string> run = PlayLevelOne(data);
  run.insert(run.end(), {"--dump", "Preferences.Level,Preferences.Coins"});
  const ProcessResult r = [&] {
    std::vector<std::string> argv = {SMALL_DISK, data.string(), std::to_string(1 << 20), "0", "--"};
    argv.insert(argv.end(), run.begin(), run.end());
    return RunProcess(argv, Environment());
  }();
  ExpectPlayedOnWithoutLosingTheSave(r, data);
}

TEST_P(FullDisk, FillingWhileSavingLosesNothingSaved) {
  const fs::path data = scratch.path() / "save";
  fs::create_directories(data);
  const std::vector<std::string> argv = {SMALL_DISK, data.string(), std::to_string(1 << 20), std::to_string(96 << 10),
                                         "--", SAVE_LOOP, data.string(), "300"};
  const ProcessResult r = RunProcess(argv, Environment());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const int saved = LastSaved(r.out.substr(0, r.out.find("refused")));
  ASSERT_GT(saved, 0) << r.out.substr(0, 200);
  ASSERT_NE(r.out.find("refused 300"), std::string::npos) << "the loop ran on to its end: " << r.out.substr(r.out.size() - 200);
  EXPECT_EQ(LinesWith(r.err, "could not save progress"), 1) << "said once: " << r.err.substr(0, 2000);
  std::unique_ptr<KeyValueStore> store;
  ExpectHealthyStore(data, store);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("coins"), saved * 10);
  for (int vehicle = 1; vehicle <= saved; ++vehicle) EXPECT_EQ(store->GetInt("Vehicle" + std::to_string(vehicle)), 1) << vehicle;
  std::printf("%s: ", GetParam() ? "file limit" : "small tmpfs");
  std::printf("full disk: %d rounds saved, %d refused\n", saved, 300 - saved);
}

INSTANTIATE_TEST_SUITE_P(BothWays, FullDisk, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FileSizeLimit" : "SmallTmpfs"; });

}  // namespace
