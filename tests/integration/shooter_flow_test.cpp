// The robot on the shooting range, played by the game binary from an input script: it walks up,
// aims, fires at the target and shoots its hit points away, the dump showing the gun in hand and
// its clip falling shot by shot; the same script plays the same way twice. The range is a test
// scene, so the run uses a copy of the content with its own build list.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/dump_lines.h"

namespace fs = std::filesystem;

namespace {

class RangeContent {
 public:
  RangeContent() {
    std::string pattern = (fs::temp_directory_path() / "transformer-range-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::copy(TRANSFORMER_SOURCE_CONTENT, root_ / "content", fs::copy_options::recursive);
    std::ofstream(root_ / "content" / "build.json") << R"({"scenes": ["scenes/test/shooter_range.json"]})";
    fs::create_directories(root_ / "data");
  }
  ~RangeContent() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path content() const { return root_ / "content"; }
  fs::path data() const { return root_ / "data"; }

 private:
  fs::path root_;
};

std::vector<nlohmann::json> PlayRange(const RangeContent& range) {
  const ProcessResult run = RunProcess(
      {GameBinary(), "--headless", "--content", range.content().string(), "--data-dir", range.data().string(),
       "--scene", "0", "--input", (range.content() / "scenes/test/shooter_range.input.json").string(), "--seconds",
       "5", "--dump-every", "1", "--dump",
       "/Target:Health.currentHealth,/Target:Health.isDead,/Player/Robot:Transform.position,"
       "/Player/Robot:StatesManager.states,/Player/Robot:StatesManager.attackTimer,"
       "/Player/Robot:StatesManager.weaponManager.curWeaponId,/Player/Robot:StatesManager.weaponManager.curAmmo,"
       "/Player/Robot:StatesManager.weaponManager.curCarrying,/CameraRig:CameraManager.activeStateID"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Controllers, clips and assets load only at run time: any of them broken, or a mesh with bad
  // triangles left out, shows here as an error or a warning (the terminal shows only those).
  EXPECT_EQ(run.err, "");
  return DumpLines(run.out);
}

TEST(ShooterRange, TheRobotWalksAimsAndShootsTheTargetDown) {
  RangeContent range;
  const std::vector<nlohmann::json> frames = PlayRange(range);
  ASSERT_GT(frames.size(), 20u);

  float farthest = 0;
  bool aimed = false;
  bool shotBeforeAiming = false;
  int shots = 0;
  float lastTimer = 0;
  float health = 50;
  for (const nlohmann::json& f : frames) {
    farthest = std::max(farthest, f["/Player/Robot:Transform.position"][2].get<float>());
    const nlohmann::json& states = f["/Player/Robot:StatesManager.states"];
    aimed = aimed || states["isAiming"].get<bool>();
    if (states["isShooting"].get<bool>() && !states["isAiming"].get<bool>()) shotBeforeAiming = true;
    const float timer = f["/Player/Robot:StatesManager.attackTimer"].get<float>();
    if (timer < lastTimer) ++shots;
    lastTimer = timer;
    const float now = f["/Target:Health.currentHealth"].get<float>();
    EXPECT_LE(now, health);  // hit points only go down, a gun's power (25) at a time
    if (now < health) {
      EXPECT_FLOAT_EQ(health - now, 25);
    }
    health = now;
  }
  EXPECT_GT(farthest, 2.5f);  // walked up the range
  EXPECT_TRUE(aimed);
  EXPECT_FALSE(shotBeforeAiming);
  EXPECT_GE(shots, 2);
  const nlohmann::json& last = frames.back();
  EXPECT_LE(last["/Target:Health.currentHealth"].get<float>(), 0);
  EXPECT_TRUE(last["/Target:Health.isDead"].get<bool>());
  EXPECT_TRUE(last["/Player/Robot:StatesManager.states"]["onGround"].get<bool>());
}

TEST(ShooterRange, TheDumpShowsTheGunInHandWithItsClipFallingShotByShot) {
  RangeContent range;
  const std::vector<nlohmann::json> frames = PlayRange(range);
  ASSERT_GT(frames.size(), 20u);
  int shots = 0;
  float lastTimer = 0;
  for (const nlohmann::json& f : frames) {
    EXPECT_EQ(f["/Player/Robot:StatesManager.weaponManager.curWeaponId"], "rifle");
    EXPECT_EQ(f["/Player/Robot:StatesManager.weaponManager.curCarrying"], 120);  // nothing reloads
    EXPECT_TRUE(f["/CameraRig:CameraManager.activeStateID"].is_string());
    const float timer = f["/Player/Robot:StatesManager.attackTimer"].get<float>();
    if (timer < lastTimer) ++shots;
    lastTimer = timer;
    EXPECT_EQ(f["/Player/Robot:StatesManager.weaponManager.curAmmo"], 30 - shots);
  }
  EXPECT_GE(shots, 2);
}

TEST(ShooterRange, TheSameScriptPlaysTheSameWayTwice) {
  RangeContent range;
  const std::vector<nlohmann::json> first = PlayRange(range);
  const std::vector<nlohmann::json> second = PlayRange(range);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
}

}  // namespace
