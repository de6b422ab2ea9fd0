// The scene utilities: the spinner, the child-mesh combiner, the random-point probe and the
// field heading hint.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/inspector.h"
#include "platform/content/registry.h"
#include "platform/fx/material.h"
#include "platform/fx/mesh_filter.h"
#include "platform/fx/mesh_renderer.h"
#include "platform/fx/primitive_mesh.h"
#include "platform/math/conventions.h"
#include "platform/math/random.h"
#include "props/combine_children.h"
#include "props/props_fixture.h"
#include "props/random_position.h"
#include "props/rotate.h"
#include "props/separator_attribute.h"

namespace {

// Every case gets a fresh object that stands away from the origin, so a turn about the world's
// origin would carry it off and fail the position check. At 90 degrees a second, 2 s is 100 frames
// and 180 degrees. The zero axis must leave the rotation at identity.
TEST_F(PropsTest, RotateTurnsAboutItsWorldAxisThroughItsOwnPosition) {
  const struct {
    float speed;
    Vector3 axis;
    float seconds;
    Quaternion expected;
  } cases[] = {
      {90, {0, 1, 0}, 1, Math::Euler(0, 90, 0)},
      {90, {0, 1, 0}, 2, Math::Euler(0, 180, 0)},
      {-45, {1, 0, 0}, 1, Math::Euler(-45, 0, 0)},
      {90, {0, 0, 0}, 1, Math::Euler(0, 0, 0)},
  };
  for (const auto& c : cases) {
    GameObject* prop = Make("Prop");
    prop->transform()->SetPosition({3, 1, -2});
    auto* spin = prop->AddComponent<Rotate>();
    spin->speed = c.speed;
    spin->direction = c.axis;
    // Rounded, not cut: a quotient a hair under 50 would lose a frame, which at speed 90 is 1.8
    // degrees, far over the 0.05 allowed.
    Tick(static_cast<int>(std::lround(c.seconds / kFrame)));
    EXPECT_LT(Math::Angle(prop->transform()->rotation(), c.expected), 0.05f) << c.speed << " for " << c.seconds;
    EXPECT_LT(Math::Distance(prop->transform()->position(), {3, 1, -2}), 1e-4f);
    Destroy(prop);
    Tick();
  }
}

class CombineTest : public PropsTest {
 protected:
  // The tests compare materials by pointer, so pieces meant to share a material must be given this
  // same instance, not an equal one.
  std::shared_ptr<Material> red = std::make_shared<Material>(ShaderKind::OpaqueLit, Color::red(), "red");
  std::shared_ptr<Material> grey = std::make_shared<Material>(ShaderKind::OpaqueLit, Color{0.5f, 0.5f, 0.5f, 1}, "grey");

  // The position is local to the parent. The material list may be longer than the mesh has
  // sub-meshes, which one test relies on.
  MeshRenderer* Piece(const std::string& name, GameObject* parent, Vector3 position,
                      std::vector<std::shared_ptr<Material>> materials, PrimitiveType shape = PrimitiveType::Cube) {
    GameObject* piece = Make(name, parent);
    piece->transform()->SetLocalPosition(position);
    // With None the filter is still added but gets no mesh, so the piece stands for an empty
    // filter and not for a missing one.
    if (shape != PrimitiveType::None) piece->AddComponent<MeshFilter>()->SetPrimitive(shape);
    else piece->AddComponent<MeshFilter>();
    auto* renderer = piece->AddComponent<MeshRenderer>();
    renderer->sharedMaterials = std::move(materials);
    return renderer;
  }
  static std::size_t CubeTriangles() { return SharedPrimitiveMesh(PrimitiveType::Cube)->triangleCount(); }
};

TEST_F(CombineTest, OneMaterialEndsOnTheCombinerWithEveryPieceSwitchedOff) {
  GameObject* block = Make("Block");
  // Far from the origin, so that vertices left in world space would show: the combined mesh would
  // then end at x 104.5 instead of 4.5.
  block->transform()->SetPosition({100, 0, 0});
  std::vector<MeshRenderer*> pieces;
  for (int i = 0; i < 3; ++i) pieces.push_back(Piece("Wall" + std::to_string(i), block, {2.0f * i, 0, 0}, {red}));
  block->AddComponent<CombineChildren>();
  Tick();
  for (MeshRenderer* piece : pieces) EXPECT_FALSE(piece->enabled());
  // The test never gave the block a renderer or a filter, so those found here came from the
  // combining.
  auto* own = block->GetComponent<MeshRenderer>();
  ASSERT_TRUE(own);
  EXPECT_TRUE(own->enabled());
  EXPECT_EQ(own->material(), red);
  const Mesh& combined = *block->GetComponent<MeshFilter>()->mesh();
  EXPECT_EQ(combined.triangleCount(), 3 * CubeTriangles());
  EXPECT_EQ(combined.GetTopology(0), MeshTopology::TriangleStrip);
  // Placed in the combiner's own space: the last wall's cube spans x 3.5 .. 4.5 locally.
  EXPECT_NEAR(combined.bounds().max().x, 4.5f, 1e-4f);
  EXPECT_EQ(block->childCount(), 3u) << "no extra child for one material";
}

// The sign's second material, red, has no sub-mesh of its own and takes the cube's single one
// again. Red therefore gathers the wall and the sign, two cubes, and grey gathers the sign alone.
TEST_F(CombineTest, TwoMaterialsGiveOneCombinedChildEachAndExtraMaterialsRepeatTheLastSubMesh) {
  GameObject* block = Make("Block");
  block->SetLayer(5);
  Piece("Wall", block, {0, 0, 0}, {red});
  Piece("Sign", block, {0, 2, 0}, {grey, red});  // one sub-mesh, two materials
  auto* combiner = block->AddComponent<CombineChildren>();
  // Must be set before the tick in which the meshes are combined; the test above leaves it alone
  // and gets strips.
  combiner->generateTriangleStrips = false;
  Tick();
  std::vector<GameObject*> combined;
  // The original pieces remain children of the block, so the results are picked out by name, in
  // child order.
  for (std::size_t i = 0; i < block->childCount(); ++i)
    if (block->child(i)->name() == "Combined mesh") combined.push_back(block->child(i));
  ASSERT_EQ(combined.size(), 2u);
  // Materials in the order first met: red (wall, then the sign's second), grey.
  EXPECT_EQ(combined[0]->GetComponent<MeshRenderer>()->material(), red);
  EXPECT_EQ(combined[0]->GetComponent<MeshFilter>()->mesh()->triangleCount(), 2 * CubeTriangles());
  EXPECT_EQ(combined[1]->GetComponent<MeshRenderer>()->material(), grey);
  EXPECT_EQ(combined[1]->GetComponent<MeshFilter>()->mesh()->GetTopology(0), MeshTopology::Triangles);
  EXPECT_EQ(combined[1]->transform()->localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(combined[1]->layer(), 5);
  EXPECT_EQ(block->GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(CombineTest, PiecesSwitchedOffHiddenOrWithoutAMeshAreLeftAsTheyWere) {
  GameObject* block = Make("Block");
  Piece("Wall", block, {0, 0, 0}, {red});
  MeshRenderer* off = Piece("Off", block, {2, 0, 0}, {red});
  off->SetEnabled(false);
  MeshRenderer* empty = Piece("Empty", block, {4, 0, 0}, {red}, PrimitiveType::None);
  MeshRenderer* hidden = Piece("Hidden", block, {6, 0, 0}, {red});
  hidden->gameObject()->SetActive(false);
  block->AddComponent<CombineChildren>();
  Tick();
  // This renderer was off from the start, so the check cannot tell skipped from combined; the
  // triangle count of a single cube below does.
  EXPECT_FALSE(off->enabled());
  EXPECT_TRUE(empty->enabled());
  EXPECT_TRUE(hidden->enabled());
  EXPECT_EQ(block->GetComponent<MeshFilter>()->mesh()->triangleCount(), CubeTriangles());
}

// With the probe at x 5 and a radius of 3, picks must fall between 2 and 8 on x, while y and z
// stay the probe's own.
TEST_F(PropsTest, RandomPositionPicksAPointAlongXEverySecondFromTheSeededGenerator) {
  auto run = [&] {
    // Seeded inside the run, so both runs start from the same generator state.
    Random::InitState(42);
    GameObject* probe = Make("Probe");
    probe->transform()->SetPosition({5, 2, 7});
    auto* random = probe->AddComponent<RandomPosition>();
    random->radius = 3;
    Tick();
    EXPECT_EQ(random->pos, (Vector3{0, 0, 0})) << "nothing before the first second";
    std::vector<Vector3> picked;
    for (int second = 0; second < 3; ++second) {
      // 50 frames of 0.02 s make one second, enough for one new pick.
      Tick(50);
      picked.push_back(random->pos);
      EXPECT_LE(std::abs(random->pos.x - 5), 3.0f);
      EXPECT_EQ(random->pos.y, 2.0f);
      EXPECT_EQ(random->pos.z, 7.0f);
    }
    // A probe left alive would go on drawing from the shared generator during the second run and
    // shift its points.
    Destroy(probe);
    Tick();
    return picked;
  };
  const std::vector<Vector3> first = run();
  EXPECT_NE(first[0], first[1]);
  EXPECT_EQ(run(), first) << "the same seed picks the same points";
}

// Needs no engine: a local type is recorded in the global registry and its description is read
// back by name.
TEST(SeparatorAttribute, GivesTheFieldAHeadingThatTheDescriptionShows) {
  struct Panel {
    int width = 0;
    int height = 0;
    static void Describe(Fields<Panel>& f) {
      f.Field("width", &Panel::width).With(SeparatorAttribute("Size"));
      f.Field("height", &Panel::height);
    }
  };
  Registry::Global().Record<Panel>("SeparatorTestPanel");
  const auto description = DescribeType("SeparatorTestPanel");
  ASSERT_TRUE(description);
  EXPECT_EQ((*description)["fields"][0]["separator"], "Size");
  // A field without the attribute has no such key at all, rather than an empty heading.
  EXPECT_FALSE((*description)["fields"][1].contains("separator"));
  EXPECT_EQ(SeparatorAttribute().title, "");
}

}  // namespace
