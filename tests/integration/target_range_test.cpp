// The target range played by the game binary from its input script: the robot walks up, aims
// and shoots the red-and-white target until it breaks; the target's hit points fall a rifle shot
// at a time, it breaks once at 0 (board gone, pieces out), its objective report wins the level,
// and the target beside it, which nobody shoots, is untouched.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/dump_lines.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(TargetRange, TheRobotShootsTheTargetUntilItBreaksAndWinsTheLevel) {
  ScratchDir data;
  const fs::path content = TRANSFORMER_SOURCE_CONTENT;
  const ProcessResult run = RunProcess(
      {GameBinary(), "--headless", "--content", content.string(), "--data-dir", data.path().string(), "--scene",
       (content / "scenes/test/target_range.json").string(), "--input",
       (content / "scenes/test/target_range.input.json").string(), "--seconds", "6", "--dump-every", "5", "--dump",
       "/Targets/Target:Health.currentHealth,/Targets/Target:Health.isDead,/Targets/Target:BreakableTarget.broken,"
       "/Targets/Target/Board:GameObject.activeSelf,/Targets/Target/Pieces:GameObject.activeSelf,"
       "/Targets/SideTarget:Health.currentHealth,/LevelManager:LevelManager.Objectives,"
       "/LevelManager:LevelManager.levelState"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "") << "no warning or error on the way";
  const std::vector<nlohmann::json> frames = DumpLines(run.out);
  ASSERT_GT(frames.size(), 50u);

  float health = 100;
  int hits = 0;
  double brokeAt = -1;
  for (const nlohmann::json& f : frames) {
    const float now = f["/Targets/Target:Health.currentHealth"];
    EXPECT_LE(now, health) << "hit points only fall";
    if (now < health) {
      ++hits;
      EXPECT_FLOAT_EQ(std::fmod(health - now, 25.0f), 0.0f) << "a rifle shot (25) at a time";
    }
    health = now;
    const bool dead = f["/Targets/Target:Health.isDead"];
    const bool broken = f["/Targets/Target:BreakableTarget.broken"];
    EXPECT_EQ(dead, health <= 0) << "at " << f["time"];
    EXPECT_EQ(broken, dead) << "it breaks exactly when its Health dies";
    EXPECT_EQ(f["/Targets/Target/Board:GameObject.activeSelf"].get<bool>(), !broken);
    EXPECT_EQ(f["/Targets/Target/Pieces:GameObject.activeSelf"].get<bool>(), broken);
    const int objectives = f["/LevelManager:LevelManager.Objectives"];
    if (broken) {
      EXPECT_EQ(objectives, 0) << "its report was the level's one objective";
    } else if (f["/LevelManager:LevelManager.levelState"] == "Playing") {
      EXPECT_EQ(objectives, 1);
    }
    EXPECT_FLOAT_EQ(f["/Targets/SideTarget:Health.currentHealth"].get<float>(), 100);
    if (broken && brokeAt < 0) brokeAt = f["time"];
  }
  EXPECT_GE(hits, 2) << "shot down over several hits";
  EXPECT_GT(brokeAt, 2.0) << "not before the robot fires (from 2.6 s)";
  EXPECT_EQ(frames.back()["/LevelManager:LevelManager.levelState"], "Won");
}

}  // namespace
