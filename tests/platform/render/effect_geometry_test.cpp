// The triangles built for particles: billboards turned by their rotation, strips stretched along
// the velocity, the back-to-front order of alpha-blended systems, and the flash lights the frame
// is lit with.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/particle_system.h"
#include "platform/math/conventions.h"
#include "platform/render/effect_geometry.h"
#include "platform/render/particle_sprites.h"
#include "platform/render/scene_lights.h"

namespace {

// Checks the quads built from particles, the lights that flashes add to a frame, and the pixels of
// the sprite pictures. The geometry tests make a silent particle system, place single particles by
// hand, append their quads to a mesh and compare corners with worked positions. One fixed view
// looks along +z from z = -10, so a larger z is farther away and billboards lie in the xy plane.
// The mesh collects whatever is appended, so a test that reuses it must clear it first.
class EffectGeometry : public ::testing::Test {
 protected:
  // A system of still particles (shape and playing off) at the world origin.
  ParticleSystem* MakeSystem(const std::string& name = "Effect") {
    GameObject* object = engine.world().CreateGameObject(name);
    // The object stays inactive while the component is added and set up, so playOnAwake is already
    // off when activation wakes the system. Set later, it could come too late to stop the system
    // from starting.
    object->SetActive(false);
    auto* system = object->AddComponent<ParticleSystem>();
    system->main.playOnAwake = false;
    system->main.startSpeed = 0;
    // Place moves the object for each particle. In world space the particles born earlier stay
    // where they were, which the drawing order test needs for its four depths.
    system->main.simulationSpace = ParticleSimulationSpace::World;
    system->shape.enabled = false;
    object->SetActive(true);
    return system;
  }

  /// One particle at `at` moving at `velocity`: born at the object, along its forward.
  static void Place(ParticleSystem* system, Vector3 at, Vector3 velocity = Vector3(0.0f)) {
    system->transform()->SetPosition(at);
    const float speed = glm::length(velocity);
    // A zero velocity has no direction and dividing by its length would be invalid, so the object
    // keeps the heading it had.
    if (speed > 0) system->transform()->SetForward(velocity / speed);
    system->main.startSpeed = speed;
    system->Emit(1);
  }

  // Each quad owns four consecutive vertices, so quad 2 starts at vertex 8. The mean of its
  // corners is the centre, whatever the rotation.
  static Vector3 QuadCentre(const EffectMesh& mesh, std::size_t quad) {
    Vector3 sum(0.0f);
    for (std::size_t i = 0; i < 4; ++i) sum += mesh.vertices[4 * quad + i].position;
    return sum / 4.0f;
  }

  Engine engine{EngineConfig{}};
  const EffectView view{.position = {0, 0, -10}, .right = {1, 0, 0}, .up = {0, 1, 0}};
};

TEST_F(EffectGeometry, ABillboardFacesTheCameraAndTurnsByItsRotation) {
  ParticleSystem* smoke = MakeSystem();
  smoke->main.startSize = 2;
  Place(smoke, {0, 0, 0});
  EffectMesh mesh;
  AppendParticleQuads(*smoke, view, mesh);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  ASSERT_EQ(mesh.indices.size(), 6u);
  // Size 2 reaches 1 either way from the centre. Vertices 0 and 2 are opposite corners, so
  // checking both fixes the quad's size and its turn.
  EXPECT_NEAR(Math::Distance(mesh.vertices[0].position, {-1, -1, 0}), 0, 1e-5);
  EXPECT_NEAR(Math::Distance(mesh.vertices[2].position, {1, 1, 0}), 0, 1e-5);
  EXPECT_EQ(mesh.vertices[0].layer, static_cast<float>(SpriteLayer(ParticleSprite::Disc)));

  // A quarter turn counter-clockwise takes the corner at (-1, -1) to (1, -1).
  ParticleSystem* turned = MakeSystem("Turned");
  turned->main.startSize = 2;
  turned->main.startRotation = 90;
  Place(turned, {0, 0, 0});
  // Without this the first quad would still be the unturned one, and the checks on vertices 0 and
  // 2 would read that.
  mesh.Clear();
  AppendParticleQuads(*turned, view, mesh);
  EXPECT_NEAR(Math::Distance(mesh.vertices[0].position, {1, -1, 0}), 0, 1e-3);
  EXPECT_NEAR(Math::Distance(mesh.vertices[2].position, {-1, 1, 0}), 0, 1e-3);
}

struct StretchCase {
  const char* name;
  Vector3 velocity;
  float lengthScale, velocityScale;
  // Size x lengthScale + speed x velocityScale. With size 0.2, the first case gives 0.2 x 1 + 10 x
  // 0.05 = 0.7, and the slanted one, at speed 5, gives 0 + 5 x 0.1 = 0.5.
  float length;  // tail to head
};

TEST_F(EffectGeometry, AStretchedParticleTrailsBehindItsHeadAlongItsVelocity) {
  const StretchCase cases[] = {
      {"by speed", {10, 0, 0}, 1, 0.05f, 0.2f + 0.5f},
      {"by size only", {0, -3, 0}, 4, 0, 0.8f},
      {"slanted", {3, 4, 0}, 0, 0.1f, 0.5f},
  };
  for (const StretchCase& c : cases) {
    ParticleSystem* sparks = MakeSystem(c.name);
    sparks->main.startSize = 0.2f;
    sparks->renderer.renderMode = ParticleRenderMode::StretchedBillboard;
    sparks->renderer.lengthScale = c.lengthScale;
    sparks->renderer.velocityScale = c.velocityScale;
    Place(sparks, {1, 2, 0}, c.velocity);
    EffectMesh mesh;
    AppendParticleQuads(*sparks, view, mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u) << c.name;
    // Corners in uv order: tail (v 0) and head (v 1) on each side.
    const Vector3 tail = (mesh.vertices[0].position + mesh.vertices[3].position) * 0.5f;
    const Vector3 head = (mesh.vertices[1].position + mesh.vertices[2].position) * 0.5f;
    const float width = Math::Distance(mesh.vertices[0].position, mesh.vertices[3].position);
    EXPECT_NEAR(Math::Distance(head, {1, 2, 0}), 0, 1e-5) << c.name << ": the head is at the particle";
    EXPECT_NEAR(Math::Distance(tail, head), c.length, 1e-4) << c.name;
    EXPECT_NEAR(Math::Angle(head - tail, c.velocity), 0, 0.01) << c.name;
    EXPECT_NEAR(width, 0.2f, 1e-5) << c.name;
    const Vector3 across = mesh.vertices[3].position - mesh.vertices[0].position;
    // The strip can turn only about its own length. Its width must stand at right angles to the
    // line from the head to the camera, which makes the dot product zero.
    EXPECT_NEAR(glm::dot(across, view.position - head), 0, 1e-4) << c.name << ": its face turned to the camera";
  }
}

TEST_F(EffectGeometry, AStretchedParticleAtRestIsDrawnAsABillboard) {
  ParticleSystem* sparks = MakeSystem();
  sparks->renderer.renderMode = ParticleRenderMode::StretchedBillboard;
  sparks->renderer.velocityScale = 1;
  // With no velocity there is no direction to stretch along, so the quad falls back to facing the
  // camera. At the default size its corner lies half a unit out on each axis.
  Place(sparks, {0, 0, 0}, {0, 0, 0});
  EffectMesh mesh;
  AppendParticleQuads(*sparks, view, mesh);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_NEAR(Math::Distance(mesh.vertices[0].position, {-0.5f, -0.5f, 0}), 0, 1e-5);
}

struct OrderCase {
  const char* name;
  ParticleBlendMode blend;
  ParticleSortMode sort;
  std::vector<float> depths;  // of the quads, in drawing order
};

TEST_F(EffectGeometry, AlphaBlendedParticlesAreDrawnFarthestFirstAndOthersInTheirOrder) {
  // Blending over what is already drawn depends on the order, so alpha particles go from far to
  // near. Adding gives the same sum in any order, so the additive case keeps the order of birth
  // even though it asks for sorting.
  const OrderCase cases[] = {
      {"alpha, by distance", ParticleBlendMode::Alpha, ParticleSortMode::ByDistance, {9, 5, 3, 1}},
      {"alpha, unsorted", ParticleBlendMode::Alpha, ParticleSortMode::None, {1, 9, 3, 5}},
      {"additive", ParticleBlendMode::Additive, ParticleSortMode::ByDistance, {1, 9, 3, 5}},
  };
  for (const OrderCase& c : cases) {
    ParticleSystem* smoke = MakeSystem(c.name);
    smoke->renderer.blendMode = c.blend;
    smoke->renderer.sortMode = c.sort;
    // Born in neither rising nor falling depth, so a sorted result cannot be mistaken for the
    // order of birth or its reverse.
    for (float z : {1.0f, 9.0f, 3.0f, 5.0f}) Place(smoke, {0, 0, z});
    EffectMesh mesh;
    AppendParticleQuads(*smoke, view, mesh);
    ASSERT_EQ(mesh.vertices.size(), 16u) << c.name;
    std::vector<float> depths;
    for (std::size_t q = 0; q < 4; ++q) depths.push_back(QuadCentre(mesh, q).z);
    // Exact comparison works because the four corners of a billboard share their particle's z in
    // this view, and the mean of four equal small whole numbers has no rounding error.
    EXPECT_EQ(depths, c.depths) << c.name;
  }
}

TEST_F(EffectGeometry, ParticlesFadedOutOrOfNoSizeAddNothing) {
  ParticleSystem* dust = MakeSystem();
  dust->renderer.fadeIn = 0.5f;  // a new particle is still invisible
  Place(dust, {0, 0, 0});
  ParticleSystem* shrunk = MakeSystem();
  // The curve holds 0 over the whole life, from 0 to 1, so the particle is alive but has no area.
  shrunk->sizeOverLifetime = AnimationCurve::Constant(0, 1, 0);
  Place(shrunk, {0, 0, 0});
  EffectMesh mesh;
  AppendParticleQuads(*dust, view, mesh);
  AppendParticleQuads(*shrunk, view, mesh);
  EXPECT_TRUE(mesh.vertices.empty());
  EXPECT_TRUE(mesh.indices.empty());
}

TEST_F(EffectGeometry, AFlashIsAPointLightOfTheFrameWhileItLasts) {
  ParticleSystem* muzzle = MakeSystem("Muzzle");
  muzzle->transform()->SetPosition({2, 1, 0});
  muzzle->main.looping = false;
  // Shorter than the flash's 0.1 s, so the light has to outlast the system's own duration. Looping
  // is off so that no new cycle can light it again.
  muzzle->main.duration = 0.05f;
  muzzle->flash = {.enabled = true, .color = {1, 0.5f, 0.25f, 1}, .intensity = 4, .range = 6, .duration = 0.1f};
  EXPECT_TRUE(GatherLights({0, 0, 0}, Color::black()).local.empty());

  muzzle->Play();
  SceneLights lit = GatherLights({0, 0, 0}, Color::black());
  ASSERT_EQ(lit.local.size(), 1u);
  EXPECT_FALSE(lit.local[0].spot);
  EXPECT_EQ(lit.local[0].position, Vector3(2, 1, 0));
  EXPECT_FLOAT_EQ(lit.local[0].range, 6);
  // The light's colour is the flash colour times its intensity: (1, 0.5, 0.25) x 4 = (4, 2, 1).
  EXPECT_NEAR(Math::Distance(lit.local[0].color, {4, 2, 1}), 0, 1e-5);

  muzzle->Simulate(0.02f, {0, 0, 0});  // shown at full with the particles of the same moment
  muzzle->Simulate(0.05f, {0, 0, 0});
  lit = GatherLights({0, 0, 0}, Color::black());
  ASSERT_EQ(lit.local.size(), 1u);
  // The first step after Play does not age the flash, so it is now 0.05 s into its 0.1 s. The
  // light fades with the square of what remains: 0.5 x 0.5 = 0.25. A further 0.06 s takes it to
  // 0.11 s, past its end.
  EXPECT_NEAR(lit.local[0].color.r, 4 * 0.25f, 1e-4) << "half-way through, a quarter as bright";
  muzzle->Simulate(0.06f, {0, 0, 0});
  EXPECT_TRUE(GatherLights({0, 0, 0}, Color::black()).local.empty()) << "gone once over";
}

TEST(ParticleSprites, EveryPictureFadesOutBeforeItsBorder) {
  // Starts at 1; the solid layer has no fading border and is checked separately below.
  for (int layer = 1; layer < kSpriteLayers; ++layer) {
    const std::vector<std::uint8_t> texels = SpritePixels(layer, kSpriteSize);
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(kSpriteSize * kSpriteSize * 2));
    int borderCoverage = 0, mostCoverage = 0;
    for (int i = 0; i < kSpriteSize; ++i) {
      // Walks the four edges at once. A texel is two bytes with coverage in the second, hence the
      // + 1; corners are visited twice, which does not change a maximum.
      for (auto [x, y] : {std::pair{i, 0}, {i, kSpriteSize - 1}, {0, i}, {kSpriteSize - 1, i}})
        borderCoverage = std::max<int>(borderCoverage, texels[static_cast<std::size_t>((y * kSpriteSize + x) * 2 + 1)]);
    }
    for (std::size_t t = 1; t < texels.size(); t += 2) mostCoverage = std::max<int>(mostCoverage, texels[t]);
    EXPECT_LE(borderCoverage, 2) << "layer " << layer;
    // An entirely empty picture would pass the border check, so the picture must also reach a
    // solid coverage somewhere.
    EXPECT_GE(mostCoverage, 150) << "layer " << layer;
  }
  const std::vector<std::uint8_t> solid = SpritePixels(kSolidSpriteLayer, 4);
  EXPECT_TRUE(std::all_of(solid.begin(), solid.end(), [](std::uint8_t b) { return b == 255; }));
}

TEST(ParticleSprites, TheStarHasRaysTheSparkAHeadAndTheSmokeLumps) {
  constexpr int n = kSpriteSize;
  // Maps u and v in 0 to 1 to a texel and returns its coverage. The clamp keeps u or v of exactly
  // 1 on the last texel instead of one past it.
  auto coverage = [](const std::vector<std::uint8_t>& t, float u, float v) {
    const int x = std::clamp(static_cast<int>(u * n), 0, n - 1);
    const int y = std::clamp(static_cast<int>(v * n), 0, n - 1);
    return static_cast<int>(t[static_cast<std::size_t>((y * n + x) * 2 + 1)]);
  };
  // The factors 0.924 and 0.383 are the cosine and sine of 22.5 degrees, so both samples lie
  // equally far from the middle and differ only in direction.
  const auto star = SpritePixels(SpriteLayer(ParticleSprite::Star), n);
  // Three tenths out from the middle: on a ray, and between rays.
  EXPECT_GT(coverage(star, 0.8f, 0.5f), 2 * coverage(star, 0.5f + 0.3f * 0.924f, 0.5f + 0.3f * 0.383f));
  const auto spark = SpritePixels(SpriteLayer(ParticleSprite::Spark), n);
  EXPECT_GT(coverage(spark, 0.5f, 0.8f), 2 * coverage(spark, 0.5f, 0.15f)) << "brighter toward its head (v 1)";
  EXPECT_GT(coverage(spark, 0.5f, 0.8f), 4 * coverage(spark, 0.8f, 0.8f)) << "thin across";
  const auto smoke = SpritePixels(SpriteLayer(ParticleSprite::Smoke), n);
  // Starting at the opposite ends of a byte's range lets the first sample replace both.
  int low = 255, high = 0;
  // Sixteen samples 22.5 degrees apart at one radius: a picture that only faded outward would give
  // nearly equal values, so a spread above 25 has to come from lumps.
  for (int a = 0; a < 16; ++a) {
    const float angle = static_cast<float>(a) * 2 * Math::PI / 16;
    const int c = coverage(smoke, 0.5f + 0.3f * std::cos(angle), 0.5f + 0.3f * std::sin(angle));
    low = std::min(low, c);
    high = std::max(high, c);
  }
  EXPECT_GT(high - low, 25) << "a ring round its middle is not one even shade";
}

}  // namespace
