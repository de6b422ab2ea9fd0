// The mounted gun: it fires at most once every fireRate seconds of ticking, whatever the frame
// rate; each shot heats it and overheating does not stop it; shots hit only the "Ragdoll" layer,
// passing through other objects and trigger volumes; the player's gun sounds, an enemy's does not.

#include <gtest/gtest.h>

#include <vector>

#include "platform/fx/line_renderer.h"
#include "platform/fx/particle_system.h"
#include "player/gun_fixture.h"
#include "player/turret.h"

namespace gun_test {
namespace {

/// Ticks its turret every frame with the fire input it is given, as the unicorn does.
class TurretDriver : public Script {
 public:
  Ref<Turret> turret;
  bool fire = true;
  void Start() override { turret->Init(); }
  void Update() override {
    turret->tv.fireInput = fire;
    turret->Tick();
  }
};

class TurretTest : public GunTest {
 protected:
  TurretTest() {
    GameObject* mount = Make("Turret");
    turret = mount->AddComponent<Turret>();
    GameObject* muzzle = Make("FirePoint", {0, 1, 0}, mount);
    laser = muzzle->AddComponent<LineRenderer>();
    laser->SetEnabled(false);
    flash = StillEffect("Flash", muzzle);
    turret->firePoint = muzzle->transform();
    turret->gunPower = 1;
    driver = mount->AddComponent<TurretDriver>();
    driver->turret = turret;
    board = Box("Board", {0, 1, 10}, {2, 2, 0.2f})->GetComponent<Health>();
  }

  /// Shots so far: every hit takes one point off the board.
  int Shots() const { return static_cast<int>(1000 - board->currentHealth); }

  /// The frames (counted from 1) in which the turret fired, over `frames` frames of `dt`.
  std::vector<int> ShotFrames(int frames, float dt) {
    std::vector<int> fired;
    for (int frame = 1; frame <= frames; ++frame) {
      const int before = Shots();
      Tick(1, dt);
      if (Shots() > before) fired.push_back(frame);
    }
    return fired;
  }

  Turret* turret = nullptr;
  TurretDriver* driver = nullptr;
  LineRenderer* laser = nullptr;
  ParticleSystem* flash = nullptr;
  Health* board = nullptr;
};

TEST_F(TurretTest, FiresOnceEveryFireRateSecondsAtAnyFrameRate) {
  struct Case {
    const char* name;
    float dt;
    int frames;
    int minGap, maxGap;  // frames between shots
  };
  const Case cases[] = {
      {"30 fps: every third or fourth frame", 1.0f / 30, 60, 3, 4},
      {"5 fps: every tick, never twice in one", 0.2f, 10, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board->currentHealth = 1000;
    turret->shootTimer = 0;
    const std::vector<int> fired = ShotFrames(c.frames, c.dt);
    ASSERT_GE(fired.size(), 2u);
    EXPECT_GE(fired.front(), c.minGap);
    EXPECT_LE(fired.front(), c.maxGap);
    for (std::size_t i = 1; i < fired.size(); ++i) {
      EXPECT_GE(fired[i] - fired[i - 1], c.minGap) << "shot " << i;
      EXPECT_LE(fired[i] - fired[i - 1], c.maxGap) << "shot " << i;
    }
    // Never more than one shot per 0.1 s of ticking.
    EXPECT_LE(static_cast<float>(fired.size()), c.frames * c.dt / turret->fireRate + 1);
  }
  EXPECT_TRUE(turret->isActive);
  EXPECT_TRUE(laser->enabled()) << "every tick switches the laser line on";
}

TEST_F(TurretTest, WithoutTheFireInputItOnlyCountsTime) {
  driver->fire = false;
  Tick(10, 0.1f);
  EXPECT_EQ(Shots(), 0);
  EXPECT_NEAR(turret->shootTimer, 1.0f, 1e-4f);
  driver->fire = true;
  Tick(1, 0.1f);
  EXPECT_EQ(Shots(), 1) << "a gun that has waited long enough fires at the first tick with fire held";
}

TEST_F(TurretTest, HeatRisesWithEveryShotAndOverheatingDoesNotStopTheGun) {
  // At 10 fps every tick fires: +0.08 per shot, -0.03 of cooling per tick after the first.
  for (int shot = 1; shot <= 25; ++shot) {
    Tick(1, 0.1f);
    ASSERT_EQ(Shots(), shot) << "overheated or not, every tick fires";
    EXPECT_NEAR(turret->coolDown, 0.05f * shot + 0.03f, 1e-4f);
    EXPECT_EQ(turret->totaled, shot >= 20) << "shot " << shot << ": overheated once the heat reaches 1";
  }

  driver->fire = false;
  Tick(30, 0.1f);  // 3 s of cooling: 1.28 - 0.9
  EXPECT_NEAR(turret->coolDown, 0.38f, 1e-3f);
  EXPECT_TRUE(turret->totaled) << "stays overheated while any heat is left";
  Tick(20, 0.1f);
  EXPECT_LE(turret->coolDown, Turret::kColdHeat);
  EXPECT_FALSE(turret->totaled);
  const float cold = turret->coolDown;
  Tick(10, 0.1f);
  EXPECT_FLOAT_EQ(turret->coolDown, cold) << "a cold gun cools no further";
}

TEST_F(TurretTest, ShotsHitOnlyTheRagdollLayerAndPassThroughTriggers) {
  struct Case {
    const char* name;
    int layer;
    bool trigger;
    bool wallTakesTheShot;
  };
  const Case cases[] = {
      {"a solid wall on another layer is passed through", 0, false, false},
      {"a trigger on the Ragdoll layer is passed through", kRagdoll, true, false},
      {"a solid wall on the Ragdoll layer takes the shot", kRagdoll, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* wall = Box("Wall", {0, 1, 5}, {4, 4, 0.2f}, c.layer);
    wall->GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
    board->currentHealth = 1000;
    Tick(1, 0.1f);  // the wall's Health starts
    Tick(4, 0.1f);
    const Health* wallHealth = wall->GetComponent<Health>();
    EXPECT_EQ(wallHealth->currentHealth < 1000, c.wallTakesTheShot);
    EXPECT_EQ(board->currentHealth < 1000, !c.wallTakesTheShot);
    EXPECT_EQ(turret->enemyHealthTimer, 0.0f) << "something was damaged by the last shot";
    Destroy(wall);
    Tick(1, 0.1f);
  }
}

TEST_F(TurretTest, AMissDamagesNothingAndTheDamageTimerRunsOn) {
  Destroy(board->gameObject());
  Tick(1, 0.1f);  // its last hit; the board is gone at the end of the frame
  const float sinceLastHit = turret->enemyHealthTimer;
  const float heat = turret->coolDown;
  Tick(10, 0.1f);
  EXPECT_GT(turret->coolDown, heat) << "it went on firing";
  EXPECT_NEAR(turret->enemyHealthTimer, sinceLastHit + 1.0f, 1e-4f);
}

TEST_F(TurretTest, ThePlayersGunSoundsAndFlashesAnEnemysOnlyFlashes) {
  for (bool isAI : {false, true}) {
    SCOPED_TRACE(isAI ? "enemy gun" : "player's gun");
    AudioSource* fire = FireSound();
    turret->isAI = isAI;
    flash->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    turret->shootTimer = 0;
    Tick(1, 0.1f);  // the sound manager starts; this tick fires
    EXPECT_EQ(fire->isPlaying(), !isAI);
    EXPECT_TRUE(flash->isPlaying());
    Destroy(fire->transform()->parent()->gameObject());
    Tick(1, 0.1f);
  }
}

}  // namespace
}  // namespace gun_test
