// Effects and scene drawing from files: materials, meshes, render textures and the components'
// settings in scenes, with bad values reported where they are.

#include <gtest/gtest.h>

#include "platform/content/asset.h"
#include "platform/content/scene_builder.h"
#include "platform/content/test_content_folder.h"
#include "platform/fx/light.h"
#include "platform/fx/material.h"
#include "platform/fx/mesh_filter.h"
#include "platform/fx/mesh_renderer.h"
#include "platform/fx/particle_system.h"
#include "platform/fx/register_effects_types.h"
#include "platform/fx/render_texture.h"
#include "platform/scene/scene.h"

namespace {

// Writes JSON text into a test content folder, loads it through the asset loader or the scene
// builder, and checks the objects or the errors that come out. Good input is compared value by
// value with what the text says. Bad input is mostly kept in tables, where a load must return null
// and the first error must carry the expected JSON pointer and a piece of the expected message.
// Errors gather in a LoadErrors made afresh for each bad case, so one case cannot pass on
// another's error.
class FxContent : public ::testing::Test {
 protected:
  // Runs before the test body, so that component names such as "ParticleSystem" in scene text are
  // known by then. A fixture is constructed per test, so the registration has to bear being
  // repeated.
  FxContent() { RegisterEffectsTypes(); }

  // Writes the file first and then loads it by the same path. T cannot be deduced from the
  // arguments, so callers name it, and it decides how the text is read.
  template <class T>
  std::shared_ptr<T> Load(const std::string& path, const std::string& text, LoadErrors& errors) {
    folder.Write(path, text);
    return Assets::Load<T>(path, errors);
  }

  // Takes objects separated by commas, without the surrounding brackets, and wraps them as the
  // scene's "objects" array. Error pointers therefore start at "/objects/0". The same file is
  // overwritten by each call, so the path in errors stays "scenes/Test.json".
  std::unique_ptr<Scene> BuildObjects(const std::string& objects, LoadErrors& errors) {
    folder.Write("scenes/Test.json", R"({"objects": [)" + objects + "]}");
    return BuildScene("scenes/Test.json", "Test", 0, errors);
  }

  TestContentFolder folder;
};

TEST_F(FxContent, AMaterialFileGivesShaderAndColour) {
  LoadErrors errors;
  auto beam = Load<Material>("materials/beam.json", R"({"shader": "TransparentVertexColor", "color": [1, 0.9, 0.5, 0.4]})", errors);
  ASSERT_NE(beam, nullptr) << errors.ToString();
  EXPECT_EQ(beam->shader(), ShaderKind::TransparentVertexColor);
  EXPECT_EQ(beam->color(), (Color{1, 0.9f, 0.5f, 0.4f}));
  // The name is the file name without its folder and extension: "materials/beam.json" gives
  // "beam".
  EXPECT_EQ(beam->name(), "beam");
}

// One input that must fail to load, shared by the tables for materials, meshes and effect
// settings.
struct BadFile {
  // A whole file for materials and meshes, but for effect settings just the members to splice into
  // a ParticleSystem component.
  const char* text;
  // Where the first error must point. An empty pointer means the document as a whole, as with
  // malformed JSON or a missing required key.
  const char* pointer;
  // A part of the message that must appear, so the rest of the wording is free to change.
  const char* says;
};

TEST_F(FxContent, BadMaterialFilesNameTheKey) {
  const BadFile cases[] = {
      {R"({"shader": "Shiny"})", "/shader", "one of OpaqueLit"},
      {R"({"colour": [1, 0, 0]})", "/colour", "unknown key"},
      {R"({"color": "red"})", "/color", "expected"},
      {R"([1, 2])", "", "holds an object"},
      {R"({"shader": )", "", "malformed JSON"},
  };
  int n = 0;
  for (const BadFile& c : cases) {
    LoadErrors errors;
    // Numbering the files gives each case its own path, which the error must then repeat.
    const std::string path = "materials/bad" + std::to_string(n++) + ".json";
    EXPECT_EQ(Load<Material>(path, c.text, errors), nullptr) << c.text;
    // One mistake must give exactly one error. ASSERT also guards the front() calls below, which
    // need a non-empty list.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors.front().file, path);
    EXPECT_EQ(errors.front().pointer, c.pointer) << c.text;
    EXPECT_NE(errors.front().message.find(c.says), std::string::npos) << errors.ToString();
  }
}

TEST_F(FxContent, MeshFilesGiveShapesOrTheirOwnData) {
  LoadErrors errors;
  auto cylinder = Load<Mesh>("meshes/pipe.json", R"({"primitive": "Cylinder"})", errors);
  ASSERT_NE(cylinder, nullptr) << errors.ToString();
  // The expected count is taken from the primitive maker, so a change to the cylinder's detail
  // does not break this test.
  EXPECT_EQ(cylinder->triangleCount(), MakePrimitiveMesh(PrimitiveType::Cylinder)->triangleCount());

  auto ramp = Load<Mesh>("meshes/ramp.json", R"({"vertices": [[0,0,0], [0,1,0], [1,0,0], [1,1,1]],
      "subMeshes": [[0, 1, 2], [2, 1, 3]], "colors": [[1,0,0], [1,0,0], [1,0,0], [0,0,1]]})", errors);
  ASSERT_NE(ramp, nullptr) << errors.ToString();
  EXPECT_EQ(ramp->subMeshCount(), 2u);
  // Each inner array of "subMeshes" becomes one sub-mesh holding its own indices into the shared
  // vertices.
  EXPECT_EQ(ramp->GetIndices(1), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(ramp->normals().size(), 4u) << "made from the faces when the file has none";
  // The file gives three numbers per colour. Equality with blue also needs the alpha to come out
  // as it is in Color::blue().
  EXPECT_EQ(ramp->colors()[3], Color::blue());
}

// Errors point as deep as the fault allows. With 3 vertices the valid indices are 0 to 2, so the 3
// in [0, 1, 3] is reported at "/triangles/2", while a list of the wrong length is reported at
// "/triangles".
TEST_F(FxContent, BadMeshFilesNameTheValue) {
  const BadFile cases[] = {
      {R"({"vertices": [[0,0,0], [1,0,0], [0,1,0]], "triangles": [0, 1, 3]})", "/triangles/2", "not one of the 3"},
      {R"({"vertices": [[0,0,0], [1,0,0], [0,1,0]], "triangles": [0, 1]})", "/triangles", "whole triangles"},
      {R"({"vertices": [[0,0,0]], "uv": [[0,0], [1,1]], "triangles": []})", "/uv", "one per vertex"},
      {R"({"vertices": [[0,0]], "triangles": []})", "/vertices/0", "3 numbers"},
      {R"({"primitive": "Teapot"})", "/primitive", "one of None"},
      {R"({"triangles": [0, 1, 2]})", "", "missing \"vertices\""},
  };
  int n = 0;
  for (const BadFile& c : cases) {
    LoadErrors errors;
    EXPECT_EQ(Load<Mesh>("meshes/bad" + std::to_string(n++) + ".json", c.text, errors), nullptr) << c.text;
    // Unlike the material test this allows further errors, and only the first is compared.
    ASSERT_FALSE(errors.empty()) << c.text;
    EXPECT_EQ(errors.front().pointer, c.pointer) << errors.ToString();
    EXPECT_NE(errors.front().message.find(c.says), std::string::npos) << errors.ToString();
  }
}

TEST_F(FxContent, RenderTextureFilesNeedASize) {
  LoadErrors errors;
  auto map = Load<RenderTexture>("textures/minimap.json", R"({"width": 512, "height": 256, "depth": 16})", errors);
  ASSERT_NE(map, nullptr) << errors.ToString();
  EXPECT_EQ(map->width(), 512);
  EXPECT_EQ(map->depthBits(), 16);
  LoadErrors bad;
  // The text has two faults, a zero width and no height. Both must be reported from a single load,
  // so reading goes on after the first bad value.
  EXPECT_EQ(Load<RenderTexture>("textures/bad.json", R"({"width": 0})", bad), nullptr);
  EXPECT_NE(bad.ToString().find("/width: expected a size"), std::string::npos) << bad.ToString();
  EXPECT_NE(bad.ToString().find("missing \"height\""), std::string::npos) << bad.ToString();
}

TEST_F(FxContent, AScenePutsShapesMaterialsLightsAndEffectsTogether) {
  // The crate's renderer names this file, so it has to be on disk before the scene is built.
  folder.Write("materials/paint.json", R"({"color": [0, 1, 0]})");
  LoadErrors errors;
  auto scene = BuildObjects(R"(
    {"name": "Crate", "components": [
      {"type": "MeshFilter", "primitive": "Cube"},
      {"type": "MeshRenderer", "materials": ["materials/paint.json"]}]},
    {"name": "Ramp", "components": [{"type": "MeshFilter", "primitive": "Wedge"}, {"type": "MeshRenderer"}]},
    {"name": "Lamp", "components": [{"type": "Light", "lightType": "Spot", "spotAngle": 60, "range": 12}]},
    {"name": "Muzzle", "components": [{"type": "ParticleSystem",
      "main": {"duration": 0.2, "looping": false, "startSpeed": 60, "playOnAwake": false},
      "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
      "shape": {"shapeType": "Sphere", "radius": 0.1}}]})", errors);
  ASSERT_NE(scene, nullptr) << errors.ToString();
  auto* filter = scene->FindPath("/Crate")->GetComponent<MeshFilter>();
  // Compares pointers: a primitive named in a scene must use the shared mesh, not a copy with
  // equal contents.
  EXPECT_EQ(filter->mesh(), SharedPrimitiveMesh(PrimitiveType::Cube));
  EXPECT_EQ(filter->primitive(), PrimitiveType::Cube);
  EXPECT_EQ(scene->FindPath("/Crate")->GetComponent<MeshRenderer>()->material()->color(), Color::green());
  EXPECT_EQ(scene->FindPath("/Ramp")->GetComponent<MeshFilter>()->mesh(), SharedPrimitiveMesh(PrimitiveType::Wedge));
  auto* lamp = scene->FindPath("/Lamp")->GetComponent<Light>();
  EXPECT_EQ(lamp->type, LightType::Spot);
  EXPECT_FLOAT_EQ(lamp->spotAngle, 60);
  auto* muzzle = scene->FindPath("/Muzzle")->GetComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(muzzle->main.startSpeed, 60);
  // ASSERT, because the next line indexes the list and would read past the end if the burst had
  // not been loaded.
  ASSERT_EQ(muzzle->emission.bursts.size(), 1u);
  EXPECT_EQ(muzzle->emission.bursts[0].count, 12);
  EXPECT_EQ(muzzle->shape.shapeType, ParticleShapeType::Sphere);
}

// A pair such as [0.6, 0.9] becomes a range and a lone number becomes a fixed value, so startSpeed
// 3 equals ParticleRange(3). Curves and gradients come from arrays of keys with times from 0 to 1.
TEST_F(FxContent, AnEffectsLookComesFromItsFile) {
  LoadErrors errors;
  auto scene = BuildObjects(R"(
    {"name": "Blast", "components": [{"type": "ParticleSystem",
      "main": {"startLifetime": [0.6, 0.9], "startSpeed": 3, "startSize": [0.8, 1.4], "startRotation": [0, 360],
               "rotationSpeed": [-45, 45], "drag": 2},
      "colorOverLifetime": [{"time": 0, "color": [1, 1, 0.8, 1]}, {"time": 1, "color": [0.1, 0.1, 0.1, 0]}],
      "sizeOverLifetime": [{"time": 0, "value": 0.5}, {"time": 1, "value": 2}],
      "renderer": {"blendMode": "Additive", "renderMode": "StretchedBillboard", "sprite": "Spark",
                   "sortMode": "None", "velocityScale": 0.04, "lengthScale": 2, "fadeIn": 0.1, "fadeOut": 0.5},
      "flash": {"enabled": true, "color": [1, 0.7, 0.3], "intensity": 6, "range": 10, "duration": 0.2}}]})", errors);
  ASSERT_NE(scene, nullptr) << errors.ToString();
  const auto* blast = scene->FindPath("/Blast")->GetComponent<ParticleSystem>();
  EXPECT_EQ(blast->main.startLifetime, ParticleRange(0.6f, 0.9f));
  EXPECT_EQ(blast->main.startSpeed, ParticleRange(3));
  EXPECT_EQ(blast->main.startRotation, ParticleRange(0, 360));
  EXPECT_FLOAT_EQ(blast->main.drag, 2);
  ASSERT_EQ(blast->colorOverLifetime.keys().size(), 2u);
  EXPECT_EQ(blast->colorOverLifetime.Evaluate(1), (Color{0.1f, 0.1f, 0.1f, 0}));
  EXPECT_FLOAT_EQ(blast->sizeOverLifetime.Evaluate(1), 2);
  EXPECT_EQ(blast->renderer.blendMode, ParticleBlendMode::Additive);
  EXPECT_EQ(blast->renderer.renderMode, ParticleRenderMode::StretchedBillboard);
  EXPECT_EQ(blast->renderer.sprite, ParticleSprite::Spark);
  EXPECT_EQ(blast->renderer.sortMode, ParticleSortMode::None);
  EXPECT_FLOAT_EQ(blast->renderer.fadeOut, 0.5f);
  EXPECT_TRUE(blast->flash.enabled);
  EXPECT_FLOAT_EQ(blast->flash.duration, 0.2f);
  // The flash colour has three numbers in the file, and the missing alpha becomes 1.
  EXPECT_EQ(blast->flash.color, (Color{1, 0.7f, 0.3f, 1}));
}

// The pointer tells a bad element from a bad whole: [-1, 1] is reported at "startSize/0" because
// one number is out of range, whereas in [2, 1] both numbers are allowed and the pair itself is
// out of order. Two keys at the same time also count as out of order.
TEST_F(FxContent, BadEffectSettingsNameTheValueAndWhatWasExpected) {
  const BadFile cases[] = {
      {R"("main": {"startSize": [2, 1]})", "/main/startSize", "min <= max"},
      {R"("main": {"startSpeed": [1, 2, 3]})", "/main/startSpeed", "a number or a range [min, max]"},
      {R"("main": {"startSpeed": "fast"})", "/main/startSpeed", "a number or a range"},
      {R"("main": {"startSize": [-1, 1]})", "/main/startSize/0", "expected a number of at least 0"},
      {R"("main": {"drag": -1})", "/main/drag", "expected a number of at least 0"},
      {R"("colorOverLifetime": {"time": 0})", "/colorOverLifetime", "an array of keys"},
      {R"("colorOverLifetime": [{"time": 0, "color": [1, 1, 1]}, {"time": 0, "color": [0, 0, 0]}])",
       "/colorOverLifetime/1/time", "increasing time order"},
      {R"("colorOverLifetime": [{"time": 1.5, "color": [1, 1, 1]}])", "/colorOverLifetime/0/time", "0..1"},
      {R"("colorOverLifetime": [{"time": 0, "colour": [1, 1, 1]}])", "/colorOverLifetime/0/colour", "unknown key field"},
      {R"("colorOverLifetime": [{"time": 0}])", "/colorOverLifetime/0", "needs a \"color\""},
      {R"("sizeOverLifetime": [{"time": 1, "value": 1}, {"time": 0.5, "value": 2}])", "/sizeOverLifetime/1/time",
       "increasing time order"},
      {R"("renderer": {"blendMode": "Glow"})", "/renderer/blendMode", "one of Alpha, Additive"},
      {R"("renderer": {"sprite": "Teapot"})", "/renderer/sprite", "one of Disc, Soft, Star, Smoke, Spark"},
      {R"("renderer": {"fadeIn": 2})", "/renderer/fadeIn", "expected a number from 0 to 1"},
      {R"("flash": {"duration": 0})", "/flash/duration", "expected a number of at least 0.001"},
      {R"("flash": {"intensty": 3})", "/flash/intensty", "unknown field"},
  };
  for (const BadFile& c : cases) {
    LoadErrors errors;
    // The case text lands after the component's "type" member, and the tail closes the component,
    // the components array and the object in turn.
    EXPECT_EQ(BuildObjects(std::string(R"({"name": "Fx", "components": [{"type": "ParticleSystem", )") + c.text + "}]}", errors),
              nullptr)
        << c.text;
    ASSERT_FALSE(errors.empty()) << c.text;
    EXPECT_EQ(errors.front().file, "scenes/Test.json");
    // Case pointers are relative to the component, so "/main/drag" is expected as
    // "/objects/0/components/0/main/drag".
    EXPECT_EQ(errors.front().pointer, "/objects/0/components/0" + std::string(c.pointer)) << errors.ToString();
    EXPECT_NE(errors.front().message.find(c.says), std::string::npos) << errors.ToString();
  }
}

// Covers several component types with a looser check: the name may appear anywhere in the
// collected error text. For the missing material the text to find is the file's path, not a field.
TEST_F(FxContent, OutOfRangeSettingsAreLoadErrorsNamingTheField) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "Light", "spotAngle": 200})", "spotAngle"},
      {R"({"type": "Camera", "fieldOfView": 0})", "fieldOfView"},
      {R"({"type": "LineRenderer", "startWidth": -1})", "startWidth"},
      {R"({"type": "ParticleSystem", "main": {"startLifetime": -2}})", "startLifetime"},
      {R"({"type": "ParticleSystem", "shape": {"shapeType": "Donut"}})", "shapeType"},
      {R"({"type": "MeshRenderer", "materials": ["materials/missing.json"]})", "materials/missing.json"},
  };
  for (const auto& [component, field] : cases) {
    LoadErrors errors;
    EXPECT_EQ(BuildObjects(std::string(R"({"name": "Thing", "components": [)") + component + "]}", errors), nullptr)
        << component;
    EXPECT_NE(errors.ToString().find(field), std::string::npos) << errors.ToString();
  }
}

}  // namespace
