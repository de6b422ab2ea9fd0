/*
 * Makes the effects types known to the content system: names for enum values, loaders for asset
 * files, the folders and endings those files use, and then the record and component types. All of
 * it happens in RegisterEffectsTypes, whose work runs on the first call only, with RegisterEnums
 * as its first step. The registry and the asset tables are global, so nothing is returned to the
 * caller.
 */
#include "platform/fx/register_effects_types.h"

#include "platform/content/asset.h"
#include "platform/content/content_kinds.h"
#include "platform/content/registry.h"
#include "platform/fx/camera.h"
#include "platform/fx/effect_repeater.h"
#include "platform/fx/light.h"
#include "platform/fx/line_renderer.h"
#include "platform/fx/material.h"
#include "platform/fx/mesh_file.h"
#include "platform/fx/mesh_filter.h"
#include "platform/fx/mesh_renderer.h"
#include "platform/fx/particle_system.h"
#include "platform/fx/render_texture.h"

namespace {

// Pairs each value with the text that stands for it. The strings are written out by hand, so
// renaming an enumerator leaves its text as it was.
void RegisterEnums(Registry& r) {
  r.Enum<LightType>("LightType", {{"Spot", LightType::Spot}, {"Directional", LightType::Directional},
                                  {"Point", LightType::Point}});
  r.Enum<ShaderKind>("ShaderKind", {{"OpaqueLit", ShaderKind::OpaqueLit},
                                    {"Unlit", ShaderKind::Unlit},
                                    {"TransparentVertexColor", ShaderKind::TransparentVertexColor}});
  // Lists all nine shapes, None included. A new shape needs an entry here as well as its case in
  // MakePrimitiveMesh.
  r.Enum<PrimitiveType>("PrimitiveType",
                        {{"None", PrimitiveType::None}, {"Sphere", PrimitiveType::Sphere},
                         {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
                         {"Cube", PrimitiveType::Cube}, {"Plane", PrimitiveType::Plane}, {"Quad", PrimitiveType::Quad},
                         {"Wedge", PrimitiveType::Wedge}, {"Tabletop", PrimitiveType::Tabletop}});
  r.Enum<ParticleSimulationSpace>("ParticleSimulationSpace", {{"Local", ParticleSimulationSpace::Local},
                                                              {"World", ParticleSimulationSpace::World}});
  r.Enum<ParticleShapeType>("ParticleShapeType",
                            {{"Cone", ParticleShapeType::Cone}, {"Sphere", ParticleShapeType::Sphere}});
  r.Enum<ParticleRenderMode>("ParticleRenderMode", {{"Billboard", ParticleRenderMode::Billboard},
                                                    {"StretchedBillboard", ParticleRenderMode::StretchedBillboard}});
  r.Enum<ParticleBlendMode>("ParticleBlendMode",
                            {{"Alpha", ParticleBlendMode::Alpha}, {"Additive", ParticleBlendMode::Additive}});
  r.Enum<ParticleSprite>("ParticleSprite", {{"Disc", ParticleSprite::Disc}, {"Soft", ParticleSprite::Soft},
                                            {"Star", ParticleSprite::Star}, {"Smoke", ParticleSprite::Smoke},
                                            {"Spark", ParticleSprite::Spark}});
  r.Enum<ParticleSortMode>("ParticleSortMode",
                           {{"None", ParticleSortMode::None}, {"ByDistance", ParticleSortMode::ByDistance}});
}

}  // namespace

void RegisterEffectsTypes() {
  // A function's static is initialised once even when several threads arrive together: the others
  // wait until the lambda has returned. Should it throw, the static stays uninitialised and the
  // next call runs the whole lambda again.
  static const bool registered = [] {
    Registry& r = Registry::Global();
    RegisterEnums(r);
    // The text is a label for the kind of asset, and the function turns one file into an object or
    // reports why it can't, as RenderTexture::Load does.
    Assets::RegisterLoader<Material>("material", &Material::Load);
    Assets::RegisterLoader<Mesh>("mesh", &LoadMeshFile);
    Assets::RegisterLoader<RenderTexture>("render texture", &RenderTexture::Load);
    // Materials and meshes share the ending .json and are told apart by folder, while render
    // textures have the longer ending .rt.json of their own.
    ContentKinds::AddAsset<Material>("materials", ".json");
    ContentKinds::Reserve("materials", {".json"});
    ContentKinds::AddAsset<Mesh>("meshes", ".json");
    ContentKinds::Reserve("meshes", {".json"});
    ContentKinds::AddAsset<RenderTexture>("", ".rt.json");
    // Apart from ParticleBurst, these are the types of ParticleSystem's own fields main, emission,
    // shape, renderer and flash.
    r.Record<ParticleMainModule>("ParticleMainModule");
    r.Record<ParticleBurst>("ParticleBurst");
    r.Record<ParticleEmissionModule>("ParticleEmissionModule");
    r.Record<ParticleShapeModule>("ParticleShapeModule");
    r.Record<ParticleRendererModule>("ParticleRendererModule");
    r.Record<ParticleFlashModule>("ParticleFlashModule");
    r.Component<ParticleSystem>("ParticleSystem");
    r.Component<LineRenderer>("LineRenderer");
    r.Component<Light>("Light");
    r.Component<EffectRepeater>("EffectRepeater");
    r.Component<MeshFilter>("MeshFilter");
    r.Component<MeshRenderer>("MeshRenderer");
    r.Component<Camera>("Camera");
    // The value carries no meaning; the static needs something to hold.
    return true;
  }();
  (void)registered;
}
