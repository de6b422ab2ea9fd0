/*
 * Times a crowd of physics-driven chasers. RunBench checks the request and RunChasers builds the
 * scene, ticks the engine for a set number of frames and prints the averages. The scripts report
 * through one Tally that RunChasers owns and they hold by reference: PassStart stamps the clock,
 * PassEnd adds the time since, and the chasers in between add distances and ray results. That
 * split needs the two markers to run first and last in their passes.
 */
#include "app/bench_chasers.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <iostream>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/script.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"

namespace {

using Clock = std::chrono::steady_clock;

// The scene, as the peer engine builds it.
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kPhysicsStep = 0.02f;  // 50 Hz
constexpr float kGravity = 9.8f;
constexpr float kRadius = 0.4f;
constexpr float kCylinder = 1.0f;            // straight part; the capsule is 1.8 end to end
constexpr float kPlayerHeight = 0.9f;        // centre: the bottom touches the ground
constexpr float kChaserHeight = 0.95f;       // centre: 5 cm above it
constexpr float kChaserMass = 70.0f;
constexpr float kSpeed = 3.0f;               // the player on its circle, the chasers after it
constexpr float kGridPitch = 2.0f;
constexpr int kDefaultEnemies = 100;
constexpr long kDefaultFrames = 600;

/// What every chaser adds up, and the time the two callback passes take.
struct Tally {
  long raysToPlayer = 0;
  long raysBlocked = 0;
  long raysMissed = 0;
  double distanceSum = 0;
  long distanceSamples = 0;
  Clock::duration updateTime{};
  Clock::duration fixedUpdateTime{};
  // One stamp serves both passes, because PassStart overwrites it at the start of each pass before
  // PassEnd reads it.
  Clock::time_point passStart{};
};

/// First and last in the Update and FixedUpdate passes: the time between is all the scripts' calls.
class PassStart : public Script {
 public:
  explicit PassStart(Tally& tally) : tally_(tally) {}
  void Update() override { tally_.passStart = Clock::now(); }
  void FixedUpdate() override { tally_.passStart = Clock::now(); }

 private:
  Tally& tally_;
};

class PassEnd : public Script {
 public:
  explicit PassEnd(Tally& tally) : tally_(tally) {}
  void Update() override { tally_.updateTime += Clock::now() - tally_.passStart; }
  void FixedUpdate() override { tally_.fixedUpdateTime += Clock::now() - tally_.passStart; }

 private:
  Tally& tally_;
};

/// Moves the kinematic player along its circle every physics step.
class CirclingPlayer : public Script {
 public:
  explicit CirclingPlayer(float radius) : radius_(radius) {}
  void FixedUpdate() override {
    // Angular speed is speed over radius, so the player covers 3 m/s on a circle of any size; at
    // radius 14 that is about 0.214 rad/s. The angle starts at 0, which is where RunChasers places
    // the player.
    angle_ += kSpeed / radius_ * Time::deltaTime();
    body_->MovePosition({radius_ * std::cos(angle_), kPlayerHeight, radius_ * std::sin(angle_)});
  }
  void Awake() override { body_ = GetComponent<Rigidbody>(); }

 private:
  float radius_;
  float angle_ = 0;
  Rigidbody* body_ = nullptr;
};

// Measures in Update and steers in FixedUpdate. The player's collider is kept only to compare its
// address with what a ray hit.
class Chaser : public Script {
 public:
  Chaser(Tally& tally, Transform& player, const Collider& playerCollider, bool rays)
      : tally_(tally), player_(player), playerCollider_(playerCollider), rays_(rays) {}
  void Awake() override { body_ = GetComponent<Rigidbody>(); }

  void Update() override {
    const Vector3 origin = transform()->position();
    const Vector3 toPlayer = player_.position() - origin;
    const float distance = glm::length(toPlayer);
    tally_.distanceSum += distance;
    ++tally_.distanceSamples;
    // Distances are sampled with or without rays, so the mean is reported for both settings.
    if (!rays_) return;
    // From inside its own capsule, the ray does not see that capsule.
    RaycastHit hit;
    // Each cast raises exactly one of the three counters, so with rays on they add up to
    // distanceSamples.
    if (!Physics::Raycast(origin, toPlayer, hit, distance)) ++tally_.raysMissed;
    else if (hit.collider == &playerCollider_) ++tally_.raysToPlayer;
    else ++tally_.raysBlocked;
  }

  void FixedUpdate() override {
    Vector3 toPlayer = player_.position() - transform()->position();
    // The chase is horizontal: the small height difference between the centres must not tilt the
    // heading.
    toPlayer.y = 0;
    const float length = glm::length(toPlayer);
    // Straight above or below the player there is no heading; dividing by a zero length would put
    // NaN into the velocity.
    const Vector3 heading = length > 1e-6f ? toPlayer / length : Vector3(0.0f);
    // The vertical velocity is carried over, since writing 0 here would cancel at each step the
    // fall that gravity has built up.
    body_->SetVelocity(heading * kSpeed + Vector3(0, body_->velocity().y, 0));
  }

 private:
  Tally& tally_;
  Transform& player_;
  const Collider& playerCollider_;
  bool rays_;
  Rigidbody* body_ = nullptr;
};

PhysicMaterial Grippy() {
  PhysicMaterial material;
  material.dynamicFriction = 1;
  material.bounciness = 0;
  return material;
}

CapsuleCollider* AddCapsule(GameObject& object) {
  auto* capsule = object.AddComponent<CapsuleCollider>();
  capsule->SetRadius(kRadius);
  // The height includes both round caps: 1 + 2 * 0.4 = 1.8, twice the player's centre height.
  capsule->SetHeight(kCylinder + 2 * kRadius);
  capsule->SetDirection(1);
  capsule->SetMaterial(Grippy());
  return capsule;
}

int RunChasers(int enemies, long frames, bool rays) {
  const Clock::time_point setupStart = Clock::now();
  Engine engine{EngineConfig{}};
  PhysicsSystem physics;
  engine.AddSystem(physics);
  Time::SetFixedDeltaTime(kPhysicsStep);
  Physics::SetGravity({0, -kGravity, 0});
  World& world = engine.world();
  // Destroyed before the engine, being declared after it, so scripts may use it only while frames
  // run.
  Tally tally;

  // These orders bracket the other scripts; one ordered outside this range would go unmeasured and
  // count as rest.
  TypeOf<PassStart>().executionOrder = -1000000;
  TypeOf<PassEnd>().executionOrder = 1000000;
  world.CreateGameObject("PassStart")->AddComponent<PassStart>(tally);
  world.CreateGameObject("PassEnd")->AddComponent<PassEnd>(tally);

  // Ground: 400 x 1 x 400, its top at y = 0.
  auto* ground = world.CreateGameObject("Ground")->AddComponent<BoxCollider>();
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->SetSize({400, 1, 400});
  ground->SetMaterial(Grippy());

  // The grid: side ceil(sqrt(N)), pitch 2, centred on the origin; the player circles 5 m outside it.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(enemies))));
  const float halfWidth = static_cast<float>(side - 1) * kGridPitch * 0.5f;
  const float circle = halfWidth + 5.0f;

  GameObject* player = world.CreateGameObject("Player");
  player->transform()->SetPosition({circle, kPlayerHeight, 0});
  const CapsuleCollider* playerCollider = AddCapsule(*player);
  // Kinematic, so chasers that bump into the player cannot push it off its circle. The body is
  // added before the script, whose Awake looks it up.
  player->AddComponent<Rigidbody>()->SetIsKinematic(true);
  player->AddComponent<CirclingPlayer>(circle);

  for (int i = 0; i < enemies; ++i) {
    GameObject* chaser = world.CreateGameObject("Chaser");
    // Column is i % side and row is i / side: with side 10, number 23 gets column 3 and row 2, so
    // x = -3 and z = -5.
    chaser->transform()->SetPosition({static_cast<float>(i % side) * kGridPitch - halfWidth, kChaserHeight,
                                      static_cast<float>(i / side) * kGridPitch - halfWidth});
    AddCapsule(*chaser);
    auto* body = chaser->AddComponent<Rigidbody>();
    body->SetMass(kChaserMass);
    // Steering sets only the linear velocity, so without this contacts could tip the capsules
    // over.
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // Sleeping bodies would drop out of the solver's work and make the load vary during the run.
    body->SetSleepingAllowed(false);
    chaser->AddComponent<Chaser>(tally, *player->transform(), *playerCollider, rays);
  }
  // Covers everything from constructing the engine to the last chaser; work the engine leaves for
  // its first frame counts as wall time instead.
  const double setupMs = std::chrono::duration<double, std::milli>(Clock::now() - setupStart).count();

  const std::int64_t stepsBefore = physics.stepCount();
  const Clock::time_point start = Clock::now();
  // The frame time is a constant rather than measured, so a slow machine simulates as much as a
  // fast one and only takes longer.
  for (long frame = 0; frame < frames; ++frame) engine.Tick(kFrameTime);
  const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const std::int64_t steps = physics.stepCount() - stepsBefore;

  const double perFrame = wallMs / static_cast<double>(frames);
  // Frames come at 60 Hz and steps at 50 Hz, so 600 frames are 10 s and about 500 steps. A
  // one-frame run may take no step at all, hence the zero check on simSeconds below.
  const double simSeconds = static_cast<double>(steps) * kPhysicsStep;
  const double updateMs = std::chrono::duration<double, std::milli>(tally.updateTime).count() / static_cast<double>(frames);
  // Divided by frames, not by steps, so that both callback times can be subtracted from the time
  // per frame; what remains is the engine and physics outside the script passes.
  const double fixedMs =
      std::chrono::duration<double, std::milli>(tally.fixedUpdateTime).count() / static_cast<double>(frames);
  const nlohmann::json result = {
      {"engine", "transformer"},
      {"enemies", enemies},
      {"rays", rays ? 1 : 0},
      {"frames", frames},
      {"physics_steps", steps},
      {"sim_seconds", simSeconds},
      {"setup_ms", setupMs},
      {"wall_ms", wallMs},
      {"ms_per_frame", perFrame},
      {"ms_per_sim_second", simSeconds > 0 ? wallMs / simSeconds : 0.0},
      {"process_callbacks_ms_per_frame", updateMs},
      {"physics_callbacks_ms_per_frame", fixedMs},
      {"rest_ms_per_frame", perFrame - updateMs - fixedMs},
      {"rays_to_player", tally.raysToPlayer},
      {"rays_blocked", tally.raysBlocked},
      {"rays_missed", tally.raysMissed},
      {"mean_distance_to_player",
       tally.distanceSamples > 0 ? tally.distanceSum / static_cast<double>(tally.distanceSamples) : 0.0},
  };
  std::cout << "BENCH " << result.dump() << std::endl;
  return 0;
}

}  // namespace

int RunBench(const CommandLine& options) {
  if (options.bench != "chasers") {
    std::cerr << "transformer: no benchmark \"" << options.bench << "\" (there is: chasers)\n";
    return 2;
  }
  const long frames = options.frames.value_or(kDefaultFrames);
  // RunChasers divides by the frame count, so zero must be stopped here.
  if (frames < 1) {
    std::cerr << "transformer: --bench chasers needs at least one frame, got " << frames << '\n';
    return 2;
  }
  // Rays are on unless the option is given as 0; other values count as on.
  return RunChasers(options.enemies.value_or(kDefaultEnemies), frames, options.rays.value_or(1) != 0);
}
