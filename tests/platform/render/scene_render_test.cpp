// The scene as the renderer draws it, checked pixel by pixel in a small off-screen frame.

#include "platform/fx/line_renderer.h"
#include "platform/fx/particle_system.h"
#include "platform/fx/primitive_mesh.h"
#include "platform/fx/render_texture.h"
#include "platform/render/gl_program.h"
#include "render_fixture.h"

namespace {

// Builds small scenes in the fixture's world, draws them and compares chosen pixels, or the
// renderer's counters, with values worked out by hand. Objects, cameras and lights are set up
// first, Draw() then returns the frame, and stats() tells what that latest draw cost. Pixels are
// picked either by offset from the centre, where a camera aimed at the origin sees the origin, or
// by sending a world point through the camera with PixelOf. Colours are mostly compared with a
// small tolerance for rounding, lighting by wide gaps in brightness. The shader test at the end
// draws nothing and uses only the fixture's GL context.
constexpr int kCentreX = RenderTest::kWidth / 2;
constexpr int kCentreY = RenderTest::kHeight / 2;

TEST_F(RenderTest, ClearColourAtTheCornersAndARedCubeInTheMiddle) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, {0.2f, 0.4f, 0.8f, 1});
  MakeShape(PrimitiveType::Cube, {0, 0, 0}, ShaderKind::Unlit, Color::red());
  const FramePixels frame = Draw();
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  EXPECT_RGB_NEAR(frame.At(kCentreX, kCentreY), 255, 0, 0, 2);
  // One pixel in from each corner, where the cube does not reach. The clear colour scales by 255:
  // 0.2, 0.4 and 0.8 become 51, 102 and 204.
  for (auto [x, y] : {std::pair{1, 1}, {kWidth - 2, 1}, {1, kHeight - 2}, {kWidth - 2, kHeight - 2}})
    EXPECT_RGB_NEAR(frame.At(x, y), 51, 102, 204, 2);
}

TEST_F(RenderTest, WithoutACameraTheFrameIsBlack) {
  MakeShape(PrimitiveType::Cube, {0, 0, 0}, ShaderKind::Unlit, Color::red());
  EXPECT_RGB_NEAR(Draw().At(kCentreX, kCentreY), 0, 0, 0, 0);
}

TEST_F(RenderTest, ALitCubeIsBrighterOnItsSunSide) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  GameObject* cube = MakeShape(PrimitiveType::Cube, {0, 0, 0}, ShaderKind::OpaqueLit, Color::white());
  // Turned so the camera sees two faces: -z on the left, +x on the right; the sun shines from +x.
  cube->transform()->SetEulerAngles({0, 45, 0});
  // The vector is the way the light travels, so a sun shining toward -x lights the faces that look
  // toward +x.
  MakeSun({-1, 0, 0});
  const FramePixels frame = Draw();
  // Turned by 45 degrees the cube reaches about 0.7 units to each side, some 22 pixels at 31 a
  // unit, so 10 pixels off the centre lands well inside one face.
  const FramePixels::Rgba left = frame.At(kCentreX - 10, kCentreY);
  const FramePixels::Rgba right = frame.At(kCentreX + 10, kCentreY);
  EXPECT_GT(Brightness(right), Brightness(left) + 150) << "sun side " << Brightness(right) << ", other " << Brightness(left);
  EXPECT_GT(Brightness(left), 60) << "the face away from the sun still gets the ambient light";
}

TEST_F(RenderTest, FacesTurnedAwayFromTheCameraAreNotDrawn) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::black());
  // The built-in quad faces -z, toward a camera that looks along +z.
  GameObject* quad = MakeShape(PrimitiveType::Quad, {0, 0, 0}, ShaderKind::Unlit, Color::green());
  EXPECT_RGB_NEAR(Draw().At(kCentreX, kCentreY), 0, 255, 0, 2);
  // A half turn about y leaves the quad over the same pixels, so only dropping its back face can
  // turn the centre black.
  quad->transform()->SetEulerAngles({0, 180, 0});
  EXPECT_RGB_NEAR(Draw().At(kCentreX, kCentreY), 0, 0, 0, 2);
}

TEST_F(RenderTest, SeeThroughSurfacesBlendOverWhatIsBehindThem) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::black());
  // Made first, drawn last: the transparent pass follows the opaque one whatever the order.
  MakeShape(PrimitiveType::Quad, {0, 0, 0}, ShaderKind::Unlit, {1, 0, 0, 0.5f}, "Glass");
  MakeShape(PrimitiveType::Quad, {0, 0, 1}, ShaderKind::Unlit, Color::blue(), "Wall");
  // Red at alpha 0.5 over solid blue leaves half of each: 0.5 * 255 is about 128.
  EXPECT_RGB_NEAR(Draw().At(kCentreX, kCentreY), 128, 0, 128, 3);
}

TEST_F(RenderTest, SeeThroughSurfacesAreDrawnFromTheFarthest) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::black());
  // Near is made before Far on purpose: drawing in the order of creation would give the wrong mix.
  MakeShape(PrimitiveType::Quad, {0, 0, 0}, ShaderKind::Unlit, {0, 1, 0, 0.5f}, "Near");
  MakeShape(PrimitiveType::Quad, {0, 0, 1}, ShaderKind::Unlit, {1, 0, 0, 0.5f}, "Far");
  // Far red over black, then near green over that: (0.25, 0.5, 0); the wrong order gives (0.5, 0.25, 0).
  EXPECT_RGB_NEAR(Draw().At(kCentreX, kCentreY), 64, 128, 0, 3);
}

TEST_F(RenderTest, LightBeamsMultiplyTheirVertexColoursAndShowFromBothSides) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::black());
  std::shared_ptr<Mesh> beam = MakePrimitiveMesh(PrimitiveType::Quad);
  // One colour for each vertex, so the list is sized from the mesh itself.
  beam->SetColors(std::vector<Color>(beam->vertices().size(), Color{1, 1, 0, 1}));
  GameObject* object = engine.world().CreateGameObject("Beam");
  object->transform()->SetEulerAngles({0, 180, 0});  // turned away: a beam shows anyway
  object->AddComponent<MeshFilter>()->SetMesh(beam);
  object->AddComponent<MeshRenderer>()->SetMaterial(
      std::make_shared<Material>(ShaderKind::TransparentVertexColor, Color{1, 0.5f, 1, 0.5f}));
  // Vertex colour times material colour is (1, 0.5, 0) at alpha 0.5, and over black half of that
  // remains: (0.5, 0.25, 0), or 128, 64, 0. The zero blue of the vertices cancels the material's
  // full blue, which shows that both colours take part.
  EXPECT_RGB_NEAR(Draw().At(kCentreX, kCentreY), 128, 64, 0, 3);
}

TEST_F(RenderTest, TheSunCastsShadows) {
  Camera* camera = MakeCamera({0, 8, -3}, {0, 0, 0});
  MakeShape(PrimitiveType::Plane, {0, 0, 0}, ShaderKind::OpaqueLit, Color::white(), "Ground");
  // Raised by half its height, the unit cube stands on the ground with its top at y = 1.
  MakeShape(PrimitiveType::Cube, {0, 0.5f, 0}, ShaderKind::OpaqueLit, Color::white(), "Block");
  MakeSun({1, -1, 0});  // the shadow falls toward +x
  const FramePixels frame = Draw();
  // Light falling at 45 degrees over the top edge at x = 0.5, y = 1 meets the ground at x = 1.5,
  // so x = 1 is in shadow. Its mirror point at x = -1 is on the sunny side.
  const int shadowed = Brightness(PixelOf(frame, *camera, {1.0f, 0, 0}));
  const int lit = Brightness(PixelOf(frame, *camera, {-1.0f, 0, 0}));
  EXPECT_GT(lit, shadowed + 150) << "lit ground " << lit << ", shadowed ground " << shadowed;
}

TEST_F(RenderTest, ShadowsCanBeTurnedOff) {
  // Let go of the fixture's renderer first; a plain assignment would run Create while the old one
  // was still held.
  renderer.reset();
  std::string error;
  renderer = Renderer::Create({.shadows = false}, error);
  ASSERT_TRUE(renderer) << error;
  Camera* camera = MakeCamera({0, 8, -3}, {0, 0, 0});
  MakeShape(PrimitiveType::Plane, {0, 0, 0}, ShaderKind::OpaqueLit, Color::white(), "Ground");
  MakeShape(PrimitiveType::Cube, {0, 0.5f, 0}, ShaderKind::OpaqueLit, Color::white(), "Block");
  MakeSun({1, -1, 0});
  const FramePixels frame = Draw();
  // The same two points as in the shadow test, now equally bright but for a small tolerance.
  EXPECT_NEAR(Brightness(PixelOf(frame, *camera, {1.0f, 0, 0})), Brightness(PixelOf(frame, *camera, {-1.0f, 0, 0})), 6);
  // The counter shows that the shadow pass is skipped altogether, not just left out of the
  // picture.
  EXPECT_EQ(renderer->stats().shadowDrawCalls, 0);
}

// One light and two points on the ground, the first to be lit by it and the second not. Position,
// range and cone decide together which point is which, so a change to the range or angle set in
// the test means working out both points again.
struct LocalLightCase {
  const char* name;
  LightType type;
  Vector3 position;
  Vector3 pointing;
  Vector3 inside;   // ground it reaches
  Vector3 outside;  // ground beyond its range or cone
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failures then show the name of the case instead of its raw bytes.
void PrintTo(const LocalLightCase& c, std::ostream* os) { *os << c.name; }

// RenderTest already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class LocalLights : public RenderTest, public ::testing::WithParamInterface<LocalLightCase> {};

TEST_P(LocalLights, LightTheGroundOnlyWithinTheirReach) {
  const LocalLightCase& c = GetParam();
  // The black clear colour matters: the ambient level expected below holds for a black sky.
  Camera* camera = MakeCamera({0, 10, -6}, {0, 0, 0}, Color::black());
  MakeShape(PrimitiveType::Plane, {0, 0, 0}, ShaderKind::OpaqueLit, Color::white(), "Ground");
  GameObject* object = engine.world().CreateGameObject(c.name);
  object->transform()->SetPosition(c.position);
  object->transform()->SetForward(c.pointing);
  auto* light = object->AddComponent<Light>();
  light->type = c.type;
  light->range = 4;
  light->intensity = 2;
  // This is the full opening, 20 degrees to each side of the axis. From a height of 3 the cone
  // covers a radius of 3 * tan(20), about 1.1.
  light->spotAngle = 40;
  const FramePixels frame = Draw();
  const int reached = Brightness(PixelOf(frame, *camera, c.inside));
  const int beyond = Brightness(PixelOf(frame, *camera, c.outside));
  EXPECT_GT(reached, beyond + 150) << "reached " << reached << ", beyond " << beyond;
  // 0.22 * 255 is about 56 for each of the three channels that Brightness adds up, so 168 in all.
  EXPECT_NEAR(beyond, 3 * 56, 12) << "beyond its reach only the ambient light (0.22 with a black sky)";
}

// The point light is 1 above the ground with a range of 4, and (4, 0, 0) is sqrt(17), about 4.12,
// away: just out of range. For the spot, (2, 0, 0) is about 3.6 away and so within range, but 34
// degrees off the axis, so only the cone keeps it dark. The last argument names the tests, which
// needs names that are unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, LocalLights,
                         ::testing::Values(LocalLightCase{"Point", LightType::Point, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {4, 0, 0}},
                                           LocalLightCase{"Spot", LightType::Spot, {0, 3, 0}, {0, -1, 0}, {0, 0, 0}, {2, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, ParticlesAreRoundedQuadsFacingTheCamera) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::black());
  GameObject* object = engine.world().CreateGameObject("Sparks");
  // Inactive while it is being set up, so that playOnAwake is already off when the object becomes
  // active and the one particle emitted below is the only one.
  object->SetActive(false);
  auto* sparks = object->AddComponent<ParticleSystem>();
  sparks->main.playOnAwake = false;
  // With no speed and no emission shape the particle stays at the origin, in the middle of the
  // frame.
  sparks->main.startSpeed = 0;
  sparks->main.startSize = 2;
  sparks->main.startColor = Color::red();
  sparks->shape.enabled = false;
  object->SetActive(true);
  sparks->Emit(1);
  ASSERT_EQ(sparks->particleCount(), 1u);
  const FramePixels frame = Draw();
  EXPECT_RGB_NEAR(frame.At(kCentreX, kCentreY), 255, 0, 0, 3);
  // Near the corner of its 2-unit quad (31 pixels a unit here) the round particle has faded out.
  EXPECT_RGB_NEAR(frame.At(kCentreX + 27, kCentreY + 27), 0, 0, 0, 3);
}

TEST_F(RenderTest, LinesAreRibbonsOfTheirWidthAndColour) {
  Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::black());
  GameObject* object = engine.world().CreateGameObject("Laser");
  auto* line = object->AddComponent<LineRenderer>();
  line->SetPositions({{-3, 0, 0}, {3, 0, 0}});
  // A width of 0.4 reaches 0.2 to each side of the line, so the point at y = 0 is on the ribbon
  // and the one at y = 0.5 is clear of it.
  line->startWidth = line->endWidth = 0.4f;
  line->startColor = line->endColor = Color::green();
  const FramePixels frame = Draw();
  EXPECT_RGB_NEAR(PixelOf(frame, *camera, {1, 0, 0}), 0, 255, 0, 3);
  EXPECT_RGB_NEAR(PixelOf(frame, *camera, {1, 0.5f, 0}), 0, 0, 0, 3);
}

TEST_F(RenderTest, CamerasWithARenderTextureDrawIntoIt) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::black());
  // 100 units to the side, out of the main camera's view: red can reach a picture only through the
  // second camera.
  MakeShape(PrimitiveType::Cube, {100, 0, 0}, ShaderKind::Unlit, Color::red(), "FarCube");
  GameObject* mirror = engine.world().CreateGameObject("MirrorCamera");
  mirror->transform()->SetPosition({100, 0, -5});
  auto* camera = mirror->AddComponent<Camera>();
  camera->clearColor = Color::white();
  auto texture = std::make_shared<RenderTexture>(64, 48);
  camera->targetTexture = texture;

  const FramePixels frame = Draw();
  // The second camera's white background and red cube must leave no trace in the main frame, hence
  // no tolerance.
  EXPECT_RGB_NEAR(frame.At(kCentreX, kCentreY), 0, 0, 0, 0);
  const std::optional<FramePixels> picture = renderer->ReadRenderTexture(*texture);
  // The read gives an optional, which has to hold a picture before the lines below look into it.
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 64);
  EXPECT_EQ(picture->height, 48);
  EXPECT_RGB_NEAR(picture->At(32, 24), 255, 0, 0, 2);
  EXPECT_RGB_NEAR(picture->At(1, 1), 255, 255, 255, 2);
  EXPECT_EQ(renderer->stats().cameras, 2);
}

// Across a shadow's edges, on a coarse map (a texel is about two pixels): smooth edges pass
// through shades between lit and shadowed, sharp ones jump from one to the other.
TEST_F(RenderTest, ShadowEdgesAreSmoothOrSharpAsAsked) {
  struct Case {
    RendererOptions::ShadowEdges edges;
    bool expectBetween;
  };
  Camera* camera = MakeCamera({0, 8, -3}, {0, 0, 0});
  MakeShape(PrimitiveType::Plane, {0, 0, 0}, ShaderKind::OpaqueLit, Color::white(), "Ground");
  MakeShape(PrimitiveType::Cube, {0, 0.5f, 0}, ShaderKind::OpaqueLit, Color::white(), "Block");
  MakeSun({1, -1, 0});  // the shadow falls toward +x, up to x = 1.5, between z = -0.5 and 0.5
  // The scene stays as it is while the renderer is rebuilt for each setting, so the edges are all
  // that differs between the two rounds.
  for (const Case c : {Case{RendererOptions::ShadowEdges::Smooth, true}, Case{RendererOptions::ShadowEdges::Sharp, false}}) {
    SCOPED_TRACE(c.expectBetween ? "smooth" : "sharp");
    renderer.reset();
    std::string error;
    renderer = Renderer::Create({.shadowMapSize = 64, .shadowDistance = 8, .shadowEdges = c.edges}, error);
    ASSERT_TRUE(renderer) << error;
    const FramePixels frame = Draw();
    const int shadowed = Brightness(PixelOf(frame, *camera, {1.0f, 0, 0}));
    const int lit = Brightness(PixelOf(frame, *camera, {-1.5f, 0, 0}));
    // This gap also keeps the count below meaningful: with 20 taken off at both ends, more than
    // 110 levels still count as in between.
    ASSERT_GT(lit, shadowed + 150);
    int between = 0;
    // The sweep crosses the shadow's end at x = 1.5 and its side at z = -0.5. It starts at x = 0.6
    // because the block, seen from above, hides the ground up to about 0.57. A pixel covers about
    // 0.05 units here, so steps of 0.01 meet the same pixel several times: the count is of
    // samples, not of pixels.
    for (float z = -0.9f; z <= 0.3f; z += 0.01f)
      for (float x = 0.6f; x <= 2.0f; x += 0.01f) {
        const int b = Brightness(PixelOf(frame, *camera, {x, 0, z}));
        if (b > shadowed + 20 && b < lit - 20) ++between;
      }
    if (c.expectBetween) EXPECT_GT(between, 50);
    else EXPECT_EQ(between, 0);
  }
}

TEST_F(RenderTest, ObjectsSharingAMeshAreOneDrawCallWhateverTheirColours) {
  Camera* camera = MakeCamera({0, 0, -30}, {0, 0, 0}, Color::black());
  auto metal = std::make_shared<Material>(ShaderKind::Unlit, Color{0.6f, 0.6f, 0.6f, 1});
  auto paint = std::make_shared<Material>(ShaderKind::Unlit, Color{0.8f, 0.1f, 0.1f, 1});
  for (int i = 0; i < 100; ++i) {
    GameObject* object = engine.world().CreateGameObject("Crate");
    // Ten to a row, 2 apart, from -9 to 9 both ways: i = 0 is at (-9, -9), i = 1 at (-7, -9) and i
    // = 10 at (-9, -7).
    object->transform()->SetPosition({static_cast<float>(i % 10) * 2 - 9, static_cast<float>(i / 10) * 2 - 9, 0});
    object->AddComponent<MeshFilter>()->SetPrimitive(i < 60 ? PrimitiveType::Cube : PrimitiveType::Sphere);
    // The materials alternate within both shapes, so batching by material as well would give four
    // batches instead of two.
    object->AddComponent<MeshRenderer>()->SetMaterial(i % 2 ? metal : paint);
  }
  const FramePixels frame = Draw();
  const FrameStats& stats = renderer->stats();
  EXPECT_EQ(stats.instances, 100);
  EXPECT_EQ(stats.opaqueBatches, 2) << "one for the cubes, one for the spheres";
  EXPECT_EQ(stats.sceneDrawCalls, 2);
  // Each object still shows its own material's colour.
  EXPECT_RGB_NEAR(PixelOf(frame, *camera, {-9, -9, -0.5f}), 204, 26, 26, 3);
  EXPECT_RGB_NEAR(PixelOf(frame, *camera, {-7, -9, -0.5f}), 153, 153, 153, 3);
}

TEST_F(RenderTest, DetailedMeshesFartherAwayAreDrawnWithCoarserCopies) {
  // In the 180-pixel-high frame a unit sphere's box is about 270 / distance pixels high.
  MakeCamera({0, 0, -1}, {0, 0, 0});
  // At distances of 1.2 and 1.3 the boxes are about 225 and 208 pixels high, and both spheres go
  // into one batch. The later ones, at 3 and 201, come to about 90 pixels and little more than 1.
  MakeShape(PrimitiveType::Sphere, {0, 0, 0.2f}, ShaderKind::OpaqueLit, Color::white(), "Near");
  MakeShape(PrimitiveType::Sphere, {0.3f, 0, 0.3f}, ShaderKind::OpaqueLit, Color::white(), "AlsoNear");
  Draw();
  EXPECT_EQ(renderer->stats().opaqueBatches, 1);
  // Kept as a number because the next Draw replaces the counters: they describe one frame and are
  // no running total. It covers both near spheres, so half of it is one of them.
  const int nearTriangles = renderer->stats().triangles;
  MakeShape(PrimitiveType::Sphere, {0, 0, 2}, ShaderKind::OpaqueLit, Color::white(), "Middle");
  MakeShape(PrimitiveType::Sphere, {0, 0, 200}, ShaderKind::OpaqueLit, Color::white(), "Far");
  Draw();
  EXPECT_EQ(renderer->stats().opaqueBatches, 3) << "the middle sphere is a batch of the reduced copy, the far one of the coarse";
  EXPECT_EQ(renderer->stats().instances, 4);
  const int added = renderer->stats().triangles - nearTriangles;
  EXPECT_LT(added, nearTriangles / 2) << "two spheres far off cost less than half of one near";
  // The distant spheres must still be drawn, not dropped to save triangles.
  EXPECT_GT(added, 0);
}

TEST_F(RenderTest, ALocalLightLightsOnlyWhatItReaches) {
  Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
  MakeShape(PrimitiveType::Cube, {-3, 0, 0}, ShaderKind::OpaqueLit, Color::white(), "Lamplit");
  MakeShape(PrimitiveType::Cube, {3, 0, 0}, ShaderKind::OpaqueLit, Color::white(), "Dark");
  const FramePixels before = Draw();
  GameObject* lamp = engine.world().CreateGameObject("Lamp");
  lamp->transform()->SetPosition({-3, 0, -1.5f});
  auto* light = lamp->AddComponent<Light>();
  // The lamp is 1 unit in front of the left cube's face and at least 5.5 from the right cube, so a
  // range of 2 reaches only the left one.
  light->range = 2;
  const FramePixels after = Draw();
  const Vector3 lampside{-3, 0, -0.5f}, darkside{3, 0, -0.5f};
  EXPECT_GT(Brightness(PixelOf(after, *camera, lampside)), Brightness(PixelOf(before, *camera, lampside)) + 60);
  // Exactly equal, since a lamp out of reach must add nothing at all, not even a rounding step.
  EXPECT_EQ(Brightness(PixelOf(after, *camera, darkside)), Brightness(PixelOf(before, *camera, darkside)));
  EXPECT_EQ(renderer->stats().sceneDrawCalls, 2) << "one cube with the lamp, one without";

  lamp->transform()->SetPosition({0, 0, -50});  // behind the camera, out of reach of everything
  const FramePixels away = Draw();
  EXPECT_EQ(Brightness(PixelOf(away, *camera, lampside)), Brightness(PixelOf(before, *camera, lampside)));
  EXPECT_EQ(renderer->stats().sceneDrawCalls, 1) << "both cubes in one draw again";
}

TEST_F(RenderTest, WhatIsBehindTheCameraIsLeftOut) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  MakeShape(PrimitiveType::Cube, {0, 0, 0}, ShaderKind::Unlit, Color::red(), "Ahead");
  MakeShape(PrimitiveType::Cube, {0, 0, -10}, ShaderKind::Unlit, Color::red(), "Behind");
  Draw();
  // The cubes share mesh and material and could go into one draw call, and the one behind would
  // not show in the picture either way. Only the instance count can tell that it was left out.
  EXPECT_EQ(renderer->stats().instances, 1);
}

TEST_F(RenderTest, AChangedMeshShowsOnTheNextFrame) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::black());
  std::shared_ptr<Mesh> mesh = MakePrimitiveMesh(PrimitiveType::Quad);
  GameObject* object = engine.world().CreateGameObject("Sign");
  object->AddComponent<MeshFilter>()->SetMesh(mesh);
  object->AddComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>(ShaderKind::Unlit, Color::white()));
  // This first draw is needed: it makes the renderer use the mesh before the change, so that
  // anything it keeps from the old colours would show below.
  EXPECT_RGB_NEAR(Draw().At(kCentreX, kCentreY), 255, 255, 255, 2);
  mesh->SetColors(std::vector<Color>(mesh->vertices().size(), Color::blue()));
  EXPECT_RGB_NEAR(Draw().At(kCentreX, kCentreY), 0, 0, 255, 2);
}

TEST_F(RenderTest, AShaderThatDoesNotCompileNamesItselfAndTheDriversComplaint) {
  std::string error;
  // The vertex shader is valid, so the failure can come only from the undeclared name in the
  // fragment shader.
  const auto program = GlProgram::Build("broken", "void main() { gl_Position = vec4(0.0); }",
                                        "out vec4 c; void main() { c = undefinedThing; }", error);
  EXPECT_FALSE(program);
  EXPECT_NE(error.find("the fragment shader of \"broken\" does not compile"), std::string::npos) << error;
  EXPECT_NE(error.find("undefinedThing"), std::string::npos) << error;
}

}  // namespace
