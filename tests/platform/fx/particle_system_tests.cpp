// Particle systems: play and stop with children, emission by rate and bursts, lifetimes, and the
// motion of particles on game time.

#include <gtest/gtest.h>

#include "fx_fixture.h"
#include "platform/math/conventions.h"
#include "platform/math/random.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"

namespace {

class Particles : public FxFixture {};

TEST_F(Particles, PlayAndStopReachTheChildrenOnlyWhenAsked) {
  ParticleSystem* root = MakeEmitter("Explosion");
  ParticleSystem* smoke = MakeEmitter("Smoke", root->gameObject());
  ParticleSystem* sparks = MakeEmitter("Sparks", smoke->gameObject());
  ParticleSystem* off = MakeEmitter("Off", root->gameObject());
  off->gameObject()->SetActive(false);

  // With false the call stays on this one system. Play() below uses the default argument and
  // reaches Sparks as well, a grandchild, so it covers the whole subtree and not just one level.
  root->Play(false);
  EXPECT_TRUE(root->isPlaying());
  EXPECT_FALSE(smoke->isPlaying());

  root->Play();
  EXPECT_TRUE(smoke->isPlaying());
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_FALSE(off->isPlaying()) << "an inactive child is not played";

  smoke->Stop(false);
  EXPECT_FALSE(smoke->isPlaying());
  EXPECT_TRUE(sparks->isPlaying());
  // Smoke is already stopped while Sparks still plays beneath it, so this also shows that a
  // stopped child does not shield its own children.
  root->Stop();
  EXPECT_FALSE(root->isPlaying());
  EXPECT_FALSE(sparks->isPlaying());
}

TEST_F(Particles, StopEmittingLetsParticlesFinishAndClearRemovesThem) {
  ParticleSystem* finishing = MakeEmitter("Finishing");
  ParticleSystem* cleared = MakeEmitter("Cleared");
  for (ParticleSystem* s : {finishing, cleared}) {
    s->main.startLifetime = 1;
    s->emission.rateOverTime = 10;
    s->Play();
  }
  // Ten a second gives particles at 0.1, 0.2 and so on up to 0.5 s, each living 1 s. They expire
  // between 1.1 and 1.5 s, so all five still count at 1.0 s and none is left at 1.6 s.
  RunFor(0.5);
  ASSERT_EQ(finishing->particleCount(), 5u);
  finishing->Stop(true, ParticleStopBehavior::StopEmitting);
  cleared->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(finishing->isEmitting());
  EXPECT_EQ(cleared->particleCount(), 0u);

  RunFor(0.5);
  EXPECT_EQ(finishing->particleCount(), 5u) << "the live ones age on, none are added";
  RunFor(0.6);
  EXPECT_EQ(finishing->particleCount(), 0u);
}

TEST_F(Particles, TheCountSettlesAtRateTimesLifetime) {
  ParticleSystem* system = MakeEmitter();
  system->main.startLifetime = 1;
  system->emission.rateOverTime = 10;
  system->Play();
  const std::pair<double, std::size_t> expected[] = {{0.1, 1}, {0.5, 5}, {1.0, 10}, {3.0, 10}};
  double elapsed = 0;
  for (const auto& [at, count] : expected) {
    // RunFor takes a span while the table holds moments since Play, so only the difference is run.
    // After 1.0 s each new particle replaces an expiring one.
    RunFor(at - elapsed);
    elapsed = at;
    EXPECT_EQ(system->particleCount(), count) << "at " << at << " s";
  }
}

TEST_F(Particles, TheLifetimeMultiplierScalesHowLongNewParticlesLive) {
  const std::pair<float, double> cases[] = {{1.0f, 2.0}, {0.25f, 0.5}, {2.0f, 4.0}};
  for (const auto& [multiplier, lives] : cases) {
    ParticleSystem* tracer = MakeEmitter("Tracer");
    tracer->main.startLifetime = 2;
    tracer->main.startLifetimeMultiplier = multiplier;
    tracer->emission.rateOverTime = 0;
    // Play is not called: Emit adds the particle by itself and it ages all the same. A lifetime of
    // 2 with multiplier 0.25 gives 0.5 s, so it is alive at 0.4 s and gone at 0.5 s.
    tracer->Emit(1);
    EXPECT_FLOAT_EQ(tracer->particles()[0].startLifetime, static_cast<float>(lives));
    RunFor(lives - 0.1);
    EXPECT_EQ(tracer->particleCount(), 1u) << multiplier;
    RunFor(0.1);
    EXPECT_EQ(tracer->particleCount(), 0u) << multiplier;
  }
}

TEST_F(Particles, BurstsFireAtTheirTimeForTheirCyclesAndAgainEachLoop) {
  ParticleSystem* system = MakeEmitter();
  system->main.duration = 2;
  system->main.startLifetime = 10;
  system->emission.rateOverTime = 0;
  // The first burst gives 20 at 0.5, 0.7 and 0.9 s, the second gives 5 at 0 s, and the cycle
  // repeats every 2 s. That makes 25 at 0.6 s and 65 at 1.1 s; by 2.6 s another 5 and 20 have
  // come, so 90. The lifetime of 10 s keeps expiry out of the count.
  system->emission.bursts = {{.time = 0.5f, .count = 20, .cycles = 3, .interval = 0.2f}, {.time = 0, .count = 5}};
  system->Play();
  RunFor(0.1);
  EXPECT_EQ(system->particleCount(), 5u) << "the burst at 0 fires in the first step";
  RunFor(0.3);
  EXPECT_EQ(system->particleCount(), 5u);
  RunFor(0.2);
  EXPECT_EQ(system->particleCount(), 25u);
  RunFor(0.5);
  EXPECT_EQ(system->particleCount(), 65u);
  RunFor(1.5);  // into the second cycle, past its first two bursts
  EXPECT_EQ(system->particleCount(), 90u);
}

TEST_F(Particles, AOneShotSystemPlaysUntilItsLastParticleIsGone) {
  ParticleSystem* system = MakeEmitter();
  system->main.looping = false;
  system->main.duration = 0.5f;
  system->main.startLifetime = 1;
  system->emission.rateOverTime = 10;
  system->Play();
  RunFor(0.5);
  EXPECT_TRUE(system->isPlaying());
  EXPECT_FALSE(system->isEmitting());
  const std::size_t emitted = system->particleCount();
  EXPECT_EQ(emitted, 5u);
  // This reaches 1.4 s. The particles born from 0.1 to 0.4 s have used up their 1 s, and the one
  // born at 0.5 s lasts until 1.5 s.
  RunFor(0.9);
  EXPECT_TRUE(system->isPlaying());
  EXPECT_EQ(system->particleCount(), 1u);
  RunFor(0.1);
  EXPECT_FALSE(system->isPlaying());

  // Played again while finishing its last particles, it starts a new cycle beside them.
  system->Play();
  // 0.6 s is past the duration of 0.5 s but within the lifetime of 1 s, so emission has ended
  // while particles remain.
  RunFor(0.6);
  system->Play();
  EXPECT_TRUE(system->isEmitting());
}

TEST_F(Particles, ParticlesMoveOnGameTimeAtTheirStartSpeedUnderScaledGravity) {
  ParticleSystem* system = MakeEmitter();
  system->transform()->SetRotation(Math::Euler(0, 90, 0));  // forward is now +x
  system->main.startSpeed = 4;
  system->main.gravityModifier = 0.5f;
  system->main.simulationSpace = ParticleSimulationSpace::World;
  system->emission.rateOverTime = 0;
  system->Emit(1);
  EXPECT_NEAR(system->particles()[0].velocity.x, 4, 1e-4);

  Time::SetTimeScale(0);
  RunFor(1.0);
  EXPECT_NEAR(system->particles()[0].position.x, 0, 1e-5) << "paused game, paused particles";
  Time::SetTimeScale(1);
  RunFor(1.0, 0.01f);
  const Particle& p = system->particles()[0];
  // Nothing accelerates along x, so 4 units a second for 1 s gives 4. Half gravity over the same
  // second gives a fall speed of 4.905.
  EXPECT_NEAR(p.position.x, 4, 1e-3);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3);
}

TEST_F(Particles, LocalParticlesFollowTheirObjectAndWorldOnesStay) {
  ParticleSystem* local = MakeEmitter("Local");
  ParticleSystem* world = MakeEmitter("World");
  world->main.simulationSpace = ParticleSimulationSpace::World;
  for (ParticleSystem* s : {local, world}) {
    s->main.startSpeed = 0;
    s->Emit(1);
    // The objects move after the particles are born, and no time is run. The local particle's
    // stored position stays zero and the transform carries it along; the world one keeps its
    // birthplace.
    s->transform()->SetPosition({10, 0, 0});
  }
  EXPECT_EQ(local->transform()->TransformPoint(local->particles()[0].position), Vector3(10, 0, 0));
  EXPECT_EQ(world->particles()[0].position, Vector3(0, 0, 0));
}

TEST_F(Particles, ShapesEmitWhereTheySay) {
  ParticleSystem* cone = MakeEmitter("Cone");
  cone->shape = {.enabled = true, .shapeType = ParticleShapeType::Cone, .angle = 30, .radius = 2};
  ParticleSystem* ball = MakeEmitter("Ball");
  ball->shape = {.enabled = true, .shapeType = ParticleShapeType::Sphere, .angle = 0, .radius = 3};
  cone->Emit(200);
  ball->Emit(200);
  for (const Particle& p : cone->particles()) {
    EXPECT_NEAR(p.position.z, 0, 1e-6);
    EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
    EXPECT_LE(Math::Angle(p.velocity, Vec3::forward), 30.0f + 1e-3f);
  }
  for (const Particle& p : ball->particles()) {
    EXPECT_LE(glm::length(p.position), 3.0f + 1e-4f);
    EXPECT_GT(glm::dot(p.position, p.velocity), 0) << "heading outward";
  }
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
  auto positions = [&] {
    Random::InitState(7);
    ParticleSystem* s = MakeEmitter();
    // The shape spreads the start positions by random numbers. If all ten started at one point,
    // the two lists would match whatever the seed. Reseeding inside the lambda makes both calls
    // draw the same sequence.
    s->shape.enabled = true;
    s->Emit(10);
    std::vector<Vector3> out;
    for (const Particle& p : s->particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(), positions());
}

TEST_F(Particles, PlayOnAwakeStartsOnEnableAndDisablingClears) {
  // Built by hand because an emitter from MakeEmitter does not play until told to, as the first
  // test shows, and here the component's own default is under test.
  GameObject* object = CreateGameObject("Smoke");
  auto* system = object->AddComponent<ParticleSystem>();
  EXPECT_TRUE(system->isPlaying()) << "plays on awake by default";
  RunFor(0.5);
  EXPECT_GT(system->particleCount(), 0u);
  object->SetActive(false);
  EXPECT_EQ(system->particleCount(), 0u);
  EXPECT_FALSE(system->isPlaying());
  object->SetActive(true);
  EXPECT_TRUE(system->isPlaying());
}

TEST_F(Particles, MaxParticlesCapsTheCount) {
  ParticleSystem* system = MakeEmitter();
  system->main.maxParticles = 7;
  system->Emit(20);
  EXPECT_EQ(system->particleCount(), 7u);
}

}  // namespace
