// How particles change over their life and how they are born: colour and size over life, the
// fades, random start ranges, drag and spin, a rate that changes while playing, the flash light,
// and the repeater that restarts effects.

#include <gtest/gtest.h>

#include <algorithm>

#include "fx_fixture.h"
#include "platform/fx/effect_repeater.h"
#include "platform/math/random.h"

namespace {

// Plays particle systems through the engine or ages a single particle by hand, then reads the
// colour, size, speed, rotation and flash that result. Settings are made before particles are
// emitted, because start values are fixed at birth, while the emission rate may change during
// play. Expected values are worked out from the particle's age as a fraction of its lifetime, or
// from the number of fixed time steps run.
class ParticleLook : public FxFixture {
 protected:
  /// One particle of `lifetime` seconds, aged to `age` seconds.
  const Particle& AgedParticle(ParticleSystem* system, float lifetime, float age) {
    system->main.startLifetime = lifetime;
    system->main.startSpeed = 0;
    // With no steady emission, Simulate adds no particles and index 0 is surely the one emitted
    // here.
    system->emission.rateOverTime = 0;
    system->Emit(1);
    if (age > 0) system->Simulate(age, {0, 0, 0});
    // The reference points into the system's own particles, so read it before emitting or
    // simulating further.
    return system->particles()[0];
  }
};

// What the fireball should look like at one age. The size is in final units, after the start size
// and the curve are combined.
struct AgeCase {
  float age;  // fraction of a 2 s life
  Color color;
  float size;
};

TEST_F(ParticleLook, ColourAndSizeFollowTheParticlesAge) {
  // A fireball: white-hot, then orange, then dark smoke; it grows to three times its size.
  const AgeCase cases[] = {
      {.age = 0.0f, .color = {1, 1, 0.8f, 1}, .size = 0.5f},
      {.age = 0.25f, .color = {1, 0.7f, 0.45f, 0.95f}, .size = 0.875f},
      {.age = 0.5f, .color = {1, 0.4f, 0.1f, 0.9f}, .size = 1.25f},
      {.age = 0.75f, .color = {0.55f, 0.25f, 0.1f, 0.45f}, .size = 1.625f},
  };
  for (const AgeCase& c : cases) {
    ParticleSystem* fireball = MakeEmitter("Fireball");
    fireball->main.startSize = 0.5f;
    fireball->main.startColor = {1, 1, 1, 1};
    // Without this the fade would lower the alpha late in life, and the gradient's own alpha could
    // not be compared.
    fireball->renderer.fadeOut = 0;
    fireball->colorOverLifetime = ColorGradient({{0, {1, 1, 0.8f, 1}}, {0.5f, {1, 0.4f, 0.1f, 0.9f}}, {1, {0.1f, 0.1f, 0.1f, 0}}});
    // The curve multiplies the start size. At a quarter of life it gives 1 + 3 * 0.25 = 1.75, and
    // 1.75 * 0.5 is the 0.875 in the table.
    fireball->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 4);
    const Particle& p = AgedParticle(fireball, 2, c.age * 2);
    const Color color = fireball->ColorOf(p);
    EXPECT_NEAR(color.r, c.color.r, 1e-4) << "age " << c.age;
    EXPECT_NEAR(color.g, c.color.g, 1e-4) << "age " << c.age;
    EXPECT_NEAR(color.b, c.color.b, 1e-4) << "age " << c.age;
    EXPECT_NEAR(color.a, c.color.a, 1e-4) << "age " << c.age;
    EXPECT_NEAR(fireball->SizeOf(p), c.size, 1e-4) << "age " << c.age;
  }
}

TEST_F(ParticleLook, TheStartColourAndSizeStandWhenNothingChangesThemOverLife) {
  ParticleSystem* dots = MakeEmitter("Dots");
  dots->main.startSize = 0.3f;
  dots->main.startColor = {0.2f, 0.4f, 0.6f, 0.8f};
  dots->renderer.fadeOut = 0;
  // At 0.6 of its life a particle would show a change if the default gradient or curve had one.
  const Particle& p = AgedParticle(dots, 1, 0.6f);
  EXPECT_EQ(dots->ColorOf(p), (Color{0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_FLOAT_EQ(dots->SizeOf(p), 0.3f);
}

// The alpha is the fade's factor alone, before it is multiplied by the start colour's alpha.
struct FadeCase {
  float age;  // fraction of a 1 s life
  float alpha;
};

TEST_F(ParticleLook, AlphaFadesInOverTheStartOfLifeAndOutOverItsEnd) {
  // In over the first fifth, out over the last quarter.
  const FadeCase cases[] = {{0, 0}, {0.1f, 0.5f}, {0.2f, 1}, {0.5f, 1}, {0.875f, 0.5f}};
  for (const FadeCase& c : cases) {
    ParticleSystem* dust = MakeEmitter("Dust");
    dust->main.startColor = {1, 1, 1, 0.8f};
    dust->renderer.fadeIn = 0.2f;
    dust->renderer.fadeOut = 0.25f;
    const Particle& p = AgedParticle(dust, 1, c.age);
    // At age 0.875 an eighth of life is left out of the final quarter, so the factor is 0.125 /
    // 0.25 = 0.5 and the alpha 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(dust->ColorOf(p).a, 0.8f * c.alpha, 1e-4) << "age " << c.age;
  }
}

TEST_F(ParticleLook, StartValuesDrawnFromTheirRangesStayInsideAndRepeatWithTheSeed) {
  // Seeds, makes a new emitter and copies its particles out, so two calls can be compared after
  // both have run.
  auto born = [&] {
    Random::InitState(42);
    ParticleSystem* sparks = MakeEmitter("Sparks");
    sparks->main.startLifetime = {0.2f, 0.5f};
    sparks->main.startSpeed = {8, 14};
    sparks->main.startSize = {0.05f, 0.1f};
    sparks->main.startRotation = {-30, 30};
    sparks->main.rotationSpeed = {90, 180};
    sparks->Emit(300);
    return std::vector<Particle>(sparks->particles().begin(), sparks->particles().end());
  };
  const std::vector<Particle> first = born();
  ASSERT_EQ(first.size(), 300u);
  float lowest = 1e9f, highest = -1e9f;
  for (const Particle& p : first) {
    EXPECT_GE(p.startLifetime, 0.2f);
    EXPECT_LE(p.startLifetime, 0.5f);
    // The length is computed from the velocity's components, so it may miss the range by rounding.
    // The other values are compared without a margin.
    EXPECT_GE(glm::length(p.velocity), 8 - 1e-4f);
    EXPECT_LE(glm::length(p.velocity), 14 + 1e-4f);
    EXPECT_GE(p.startSize, 0.05f);
    EXPECT_LE(p.startSize, 0.1f);
    EXPECT_GE(p.rotation, -30);
    EXPECT_LE(p.rotation, 30);
    EXPECT_GE(p.rotationSpeed, 90);
    EXPECT_LE(p.rotationSpeed, 180);
    lowest = std::min(lowest, p.startSize);
    highest = std::max(highest, p.startSize);
  }
  // The range is 0.05 wide, and 300 draws should cover more than 0.04 of it.
  EXPECT_GT(highest - lowest, 0.04f) << "sizes spread over the range, not one value";

  const std::vector<Particle> again = born();
  ASSERT_EQ(again.size(), first.size());
  // Exact equality, since the same seed must give the same draws in the same order.
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].startSize, first[i].startSize) << i;
    EXPECT_EQ(again[i].velocity, first[i].velocity) << i;
    EXPECT_EQ(again[i].rotation, first[i].rotation) << i;
  }
}

// Takes the first value after seeding, seeds again and emits. If emitting used even one draw, the
// next value would differ from the expected one.
TEST_F(ParticleLook, FixedStartValuesDrawNothingFromTheGamesRandomSequence) {
  Random::InitState(9);
  const float expected = Random::value();
  Random::InitState(9);
  ParticleSystem* dots = MakeEmitter("Dots");  // no shape, every start value fixed
  dots->Emit(5);
  EXPECT_EQ(Random::value(), expected);
}

TEST_F(ParticleLook, DragSlowsParticlesAndSpinTurnsThem) {
  ParticleSystem* debris = MakeEmitter("Debris");
  debris->main.startSpeed = 10;
  debris->main.drag = 1;
  debris->main.startRotation = 10;
  debris->main.rotationSpeed = 90;
  debris->emission.rateOverTime = 0;
  debris->Emit(1);
  // The step size matters for the speed: drag is applied once per step, so 100 steps of 0.01 give
  // 10 / 1.01^100, about 3.7.
  RunFor(1.0, 0.01f);
  const Particle& p = debris->particles()[0];
  // v = 10 / (1 + 0.01)^100 after a second of 100 steps.
  EXPECT_NEAR(glm::length(p.velocity), 10 * std::pow(1 / 1.01f, 100.0f), 1e-2);
  // 10 degrees at the start plus 90 a second for one second.
  EXPECT_NEAR(p.rotation, 100, 1e-2);
}

TEST_F(ParticleLook, ARateRaisedWhilePlayingEmitsFromThenOnWithoutCatchingUp) {
  // A wheel that grips for four seconds and then slips: the dust follows the new rate at once.
  ParticleSystem* dust = MakeEmitter("Dust");
  dust->main.duration = 10;
  // Longer than the rest of the run, so that none of the dust dies and the count shows emission
  // alone.
  dust->main.startLifetime = 5;
  dust->emission.rateOverTime = 0;
  dust->Play();
  RunFor(4.0);
  EXPECT_EQ(dust->particleCount(), 0u);
  dust->emission.rateOverTime = 50;
  // One step of 0.1 s at 50 a second gives the 5 particles.
  RunFor(0.1);
  EXPECT_EQ(dust->particleCount(), 5u) << "50 a second for a tenth of a second, not 50 x 4.1";
  dust->emission.rateOverTime = 0;
  RunFor(0.5);
  EXPECT_EQ(dust->particleCount(), 5u);
}

// One moment of the flash and the brightness it should have then.
struct FlashCase {
  double at;  // seconds after Play, in steps of 0.02
  float intensity;
};

TEST_F(ParticleLook, TheFlashFlaresAtPlayAndFadesOutOverItsDuration) {
  ParticleSystem* muzzle = MakeEmitter("Muzzle");
  muzzle->main.looping = false;
  muzzle->main.duration = 0.05f;
  muzzle->main.startLifetime = 0.05f;
  muzzle->flash = {.enabled = true, .color = {1, 0.8f, 0.4f, 1}, .intensity = 4, .range = 6, .duration = 0.1f};
  EXPECT_EQ(muzzle->flashIntensity(), 0) << "dark until played";
  muzzle->Play();
  // Play lights the flash at once, before any tick.
  EXPECT_FLOAT_EQ(muzzle->flashIntensity(), 4);
  // (1 - age / 0.1)^2 of 4; the first step shows it at full, as new particles are shown new.
  const FlashCase cases[] = {{0.02, 4}, {0.04, 4 * 0.64f}, {0.06, 4 * 0.36f}, {0.08, 4 * 0.16f}, {0.10, 4 * 0.04f}, {0.12, 0}};
  double elapsed = 0;
  for (const FlashCase& c : cases) {
    // Advances by the difference to the previous case, which is one step. Since the first step
    // shows age 0, the age at 0.04 s is 0.02 and the intensity 4 * (1 - 0.2)^2 = 4 * 0.64.
    RunFor(c.at - elapsed, 0.02f);
    elapsed = c.at;
    EXPECT_NEAR(muzzle->flashIntensity(), c.intensity, 1e-3) << "at " << c.at << " s";
  }
  RunFor(1.0, 0.02f);
  EXPECT_EQ(muzzle->flashIntensity(), 0) << "it stays dark until played again";
  muzzle->Play();
  EXPECT_FLOAT_EQ(muzzle->flashIntensity(), 4);
  muzzle->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(muzzle->flashIntensity(), 0) << "cleared with the particles";
}

TEST_F(ParticleLook, ALoopingSystemFlaresAgainWithEachCycleAndOnlyWhenItHasAFlash) {
  ParticleSystem* beacon = MakeEmitter("Beacon");
  beacon->main.duration = 0.5f;
  beacon->flash = {.enabled = true, .intensity = 2, .range = 5, .duration = 0.1f};
  ParticleSystem* plain = MakeEmitter("Plain");
  beacon->Play();
  plain->Play();
  RunFor(0.3, 0.02f);
  EXPECT_EQ(beacon->flashIntensity(), 0);
  // 0.3 + 0.22 = 0.52 s, just after the cycle restarts at 0.5, so the flash has had no time to
  // fade below 1.5.
  RunFor(0.22, 0.02f);  // past the start of the second cycle
  EXPECT_GT(beacon->flashIntensity(), 1.5f);
  EXPECT_EQ(plain->flashIntensity(), 0);
}

TEST_F(ParticleLook, TheRepeaterRestartsEveryEffectBelowItOnItsInterval) {
  GameObject* stand = CreateGameObject("Stand");
  ParticleSystem* blast = MakeEmitter("Blast", stand);
  // Smoke sits under the blast and not directly under the stand, so the repeater must reach deeper
  // than its own children.
  ParticleSystem* smoke = MakeEmitter("Smoke", blast->gameObject());
  for (ParticleSystem* s : {blast, smoke}) {
    s->main.looping = false;
    s->main.duration = 0.1f;
    s->main.startLifetime = 0.3f;
    // With no steady rate the burst is the only source, which is why the count at the end is
    // exactly 4.
    s->emission.rateOverTime = 0;
    s->emission.bursts = {{.time = 0, .count = 4}};
  }
  auto* repeater = stand->AddComponent<EffectRepeater>();
  repeater->interval = 1;
  repeater->delay = 0.5f;
  // The repeater was added to an active object and so was enabled before its interval and delay
  // were set. Switching the object off and on enables it again with the new values.
  stand->SetActive(false);
  stand->SetActive(true);  // the settings take effect on enable, as they do from a file
  RunFor(0.4);
  EXPECT_FALSE(blast->isPlaying());
  RunFor(0.2);
  EXPECT_TRUE(blast->isPlaying());
  EXPECT_TRUE(smoke->isPlaying());
  // Now at 1.2 s. The start at 0.5 s was followed by a 0.1 s burst phase and 0.3 s of particle
  // life, so the effect ended well before this.
  RunFor(0.6);
  EXPECT_FALSE(smoke->isPlaying()) << "one-shot: done until the next restart";
  // Now at 1.6 s, past the second start at 0.5 + 1 = 1.5 s. The first burst's particles are gone,
  // so the 4 counted below are new.
  RunFor(0.4);
  EXPECT_TRUE(smoke->isPlaying());
  EXPECT_EQ(smoke->particleCount(), 4u);
}

}  // namespace
