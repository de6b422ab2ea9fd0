// Mesh colliders from scene files: the triangles of a mesh file (the one a MeshFilter shows), of a
// built-in shape, or written out, all colliding where the shape is; copies keep where their
// triangles came from; a second source or a bad mesh file is a load error naming the field.

#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "platform/content/engine_types.h"
#include "platform/content/instantiate.h"
#include "platform/content/test_content_folder.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/mesh_filter.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/register_physics_types.h"
#include "platform/scene/scene.h"

namespace {

// The unit wedge written out: its slope rises from the bottom of the -z end to the top of the +z end.
constexpr const char* kWedgeTriangles = R"("vertices": [[-0.5, -0.5, -0.5], [0.5, -0.5, -0.5], [0.5, -0.5, 0.5],
    [-0.5, -0.5, 0.5], [0.5, 0.5, 0.5], [-0.5, 0.5, 0.5]],
    "triangles": [0, 5, 4, 0, 4, 1, 0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5, 1, 4, 2, 0, 3, 5])";

// Loads scenes in which one ramp gets its MeshCollider triangles from different sources, and
// probes the outcome with rays. The constructor registers the types and writes the mesh files;
// LoadRamp then writes a scene around the given components, loads it and ticks once. GroundAt
// measures the height of the surface from above, so a wrong shape, scale or place shows up as a
// wrong number or a miss. Loads that must fail are judged by their LoadErrors instead: file,
// pointer and message.
class MeshColliderContentTest : public ::testing::Test {
 protected:
  MeshColliderContentTest() {
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    folder.Write("meshes/wedge.json", std::string("{") + kWedgeTriangles + "}");
    folder.Write("meshes/built_in_wedge.json", R"({"primitive": "Wedge"})");
    // Three vertices allow the indices 0 to 2, so the 7 at position 2 is the one mistake in this
    // file, expected later under /triangles/2.
    folder.Write("meshes/bad.json", R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 2, 7]})");
  }

  /// Loads a scene of one ramp "R", 4 wide, 2 tall and 8 long, carrying `components`.
  GameObject* LoadRamp(const std::string& components, LoadErrors& errors) {
    folder.Write("build.json", R"({"scenes": ["scenes/Test.json"]})");
    folder.Write("scenes/Test.json",
                 R"({"objects": [{"name": "R", "scale": [4, 2, 8], "components": )" + components + "}]}");
    // The engine is made on the first call, once the content is written, and kept. A later call in
    // the same test rewrites the scene file and loads it again into that engine.
    if (!engine_) {
      EngineConfig config;
      config.contentDir = folder.root();
      engine_ = std::make_unique<Engine>(config);
      engine_->AddSystem(physics_);
    }
    // After a failed load the result is null and the reason is in `errors`.
    if (!engine_->scenes().LoadNow(0, errors)) return nullptr;
    // One tick before the object is handed out, so that rays cast by the test meet the new
    // collider.
    engine_->Tick(0.02f);
    return engine_->world().activeScene().FindRoot("R");
  }

  /// The height of the first surface under (x, z), or nullopt.
  static std::optional<float> GroundAt(float x, float z) {
    // The ray starts at y = 10, far above the ramp, whose top is at y = 1.
    RaycastHit hit;
    if (!Physics::Raycast({x, 10, z}, {0, -1, 0}, hit)) return std::nullopt;
    return hit.point.y;
  }

  void Tick() { engine_->Tick(0.02f); }

  TestContentFolder folder;

 private:
  PhysicsSystem physics_;
  std::unique_ptr<Engine> engine_;  // after the system, so it goes first
};

TEST_F(MeshColliderContentTest, EverySourceOfTrianglesCollidesWhereTheWedgeIs) {
  const struct {
    const char* name;
    std::string component;
  } cases[] = {
      {"a mesh file", R"({"type": "MeshCollider", "mesh": "meshes/wedge.json"})"},
      {"a mesh file of a built-in shape", R"({"type": "MeshCollider", "mesh": "meshes/built_in_wedge.json"})"},
      {"a built-in shape", R"({"type": "MeshCollider", "primitive": "Wedge"})"},
      {"triangles written out", std::string(R"({"type": "MeshCollider", )") + kWedgeTriangles + "}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadErrors errors;
    ASSERT_TRUE(LoadRamp("[" + c.component + "]", errors)) << errors.ToString();
    // Scaled 2 tall and 8 long: the slope is at y = z / 4 between z = -4 and 4.
    for (float z : {-3.0f, 0.0f, 2.0f, 3.9f}) {
      std::optional<float> y = GroundAt(1.5f, z);
      ASSERT_TRUE(y) << "nothing under z = " << z;
      // At z = -3 the surface must be at -0.75 and at z = 2 at 0.5, whichever source the triangles
      // came from.
      EXPECT_NEAR(*y, z / 4, 1e-3f) << "at z = " << z;
    }
    // The ramp is 4 wide, so it ends at x = 2, and a ray at 2.5 must miss.
    EXPECT_FALSE(GroundAt(2.5f, 0)) << "beside the ramp";
    // It is 8 long and ends at z = 4. A collider that ignored the shape and used a larger box
    // would be hit here.
    EXPECT_FALSE(GroundAt(0, 4.5f)) << "past its top";
  }
}

TEST_F(MeshColliderContentTest, TheColliderSharesTheMeshItsFilterShowsAndCopiesKeepTheirSource) {
  LoadErrors errors;
  GameObject* ramp = LoadRamp(R"([{"type": "MeshFilter", "mesh": "meshes/wedge.json"},
                                  {"type": "MeshCollider", "mesh": "meshes/wedge.json"}])",
                              errors);
  ASSERT_TRUE(ramp) << errors.ToString();
  const auto* collider = ramp->GetComponent<MeshCollider>();
  // This compares pointers: filter and collider must hold the same mesh object, not two equal
  // ones.
  EXPECT_EQ(collider->sharedMesh(), ramp->GetComponent<MeshFilter>()->mesh());
  // The wedge has 8 triangles with 3 indices each.
  EXPECT_EQ(collider->mesh().triangles.size(), 24u);

  GameObject* fromFile = Instantiate(ramp, Vector3(20, 0, 0), Quaternion(1, 0, 0, 0));
  GameObject* fromShape = Instantiate(ramp, Vector3(-20, 0, 0), Quaternion(1, 0, 0, 0));
  // From here this copy takes its triangles from the built-in shape; the ramp and the other copy
  // keep the mesh file.
  fromShape->GetComponent<MeshCollider>()->SetPrimitive(PrimitiveType::Wedge);
  // A copy of a copy, to show that the changed source is carried on and not the one the ramp was
  // loaded with.
  GameObject* copyOfShape = Instantiate(fromShape, Vector3(40, 0, 0), Quaternion(1, 0, 0, 0));
  // The copies were made since the last tick, so they need one before rays are cast at them.
  Tick();
  EXPECT_EQ(fromFile->GetComponent<MeshCollider>()->sharedMesh(), collider->sharedMesh());
  EXPECT_EQ(copyOfShape->GetComponent<MeshCollider>()->primitive(), PrimitiveType::Wedge);
  // Each x is 1.5 to the right of a copy's centre at 20, -20 and 40, and the copies keep the
  // ramp's scale, so z = 2 again means a height of 0.5.
  for (float x : {21.5f, -18.5f, 41.5f}) {
    std::optional<float> y = GroundAt(x, 2);
    ASSERT_TRUE(y) << "no copy under x = " << x;
    EXPECT_NEAR(*y, 0.5f, 1e-3f) << "at x = " << x;
  }
}

TEST_F(MeshColliderContentTest, ASecondSourceOrABadMeshIsALoadErrorNamingTheField) {
  const struct {
    const char* component;
    // The file the error is filed under: the mesh file when its own content is bad, the scene when
    // the collider's fields or the path are.
    const char* file;
    const char* pointer;
    const char* message;
  } cases[] = {
      {R"({"type": "MeshCollider", "mesh": "meshes/wedge.json", "primitive": "Wedge"})", "scenes/Test.json",
       "/objects/0/components/0/mesh", R"(give either "mesh" or "primitive" of MeshCollider, not both)"},
      {R"({"type": "MeshCollider", "primitive": "Cube", "vertices": [[0, 0, 0]]})", "scenes/Test.json",
       "/objects/0/components/0/primitive", R"(give either "primitive" or "vertices" of MeshCollider, not both)"},
      {R"({"type": "MeshCollider", "mesh": "meshes/none.json"})", "scenes/Test.json", "/objects/0/components/0/mesh",
       R"(cannot load mesh "meshes/none.json": no such file in the content folder)"},
      {R"({"type": "MeshCollider", "mesh": "meshes/bad.json"})", "meshes/bad.json", "/triangles/2",
       "index 7 is not one of the 3 vertices"},
      {R"({"type": "MeshCollider", "primitive": "Wedj"})", "scenes/Test.json", "/objects/0/components/0/primitive",
       "expected one of None, Sphere"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component);
    LoadErrors errors;
    EXPECT_FALSE(LoadRamp(std::string("[") + c.component + "]", errors));
    // Exactly one error is wanted, so a bad source must not set off further complaints about the
    // same collider.
    ASSERT_EQ(errors.size(), 1u) << errors.ToString();
    EXPECT_EQ(errors.front().file, c.file);
    EXPECT_EQ(errors.front().pointer, c.pointer);
    // Only a part is looked for, as a message may go on, for instance with the remaining names of
    // an enum.
    EXPECT_NE(errors.front().message.find(c.message), std::string::npos) << errors.front().message;
  }
}

}  // namespace
