/*
 * Turns the enabled cameras into one finished frame of OpenGL draw calls, either off screen or
 * straight into the window's framebuffer. DrawFrame runs the texture cameras, then the screen
 * cameras, then the UI; DrawCamera gathers lights, draws the sun's shadow map, uploads the
 * instances, and draws the opaque and then the transparent things. The passes share one instance
 * buffer, the camera's lights and view, and the GL state, so each pass sets what it needs and puts
 * back what the next relies on. Lit programs remember which camera and lights they were last set
 * up for, so unchanged uniforms are not sent again. The OpenGL context must be current from Create
 * through to the destructor.
 */
#include "platform/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fx/camera.h"
#include "platform/fx/line_renderer.h"
#include "platform/fx/particle_system.h"
#include "platform/fx/render_texture.h"
#include "platform/math/conventions.h"
#include "platform/render/cpu_clock.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_setup.h"
#include "platform/render/gl_program.h"
#include "platform/render/gpu_mesh_cache.h"
#include "platform/render/particle_sprites.h"
#include "platform/render/scene_draw_list.h"
#include "platform/render/scene_lights.h"
#include "platform/render/shaders.h"
#include "platform/render/shadow_map.h"
#include "platform/render/ui_overlay.h"
#include "platform/render/ui_renderer.h"

namespace {

// Fixed texture units for the shadow map and the particle pictures. Unit 0 stays the active one
// between passes, so a plain glBindTexture elsewhere does not displace either of them.
constexpr int kShadowUnit = 1;
constexpr int kSpriteUnit = 2;

// Colour is mixed by the source's alpha, but alpha itself uses GL_ONE so that coverage adds up
// properly. Alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1; with GL_SRC_ALPHA there it
// would give 0.25 + 0.5 = 0.75 and leave a hole in a render texture's alpha.
void SetBlending(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

// Light added to what is behind; the frame's alpha stays as it was.
void SetAdditiveBlending() {
  glEnable(GL_BLEND);
  // Source alpha still scales the added light, so a particle can fade out: colour 0.6 at alpha 0.5
  // over 0.2 gives 0.3 + 0.2 = 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

// The particle pictures as one texture array, with smaller copies for far particles.
std::uint32_t MakeSpriteArray() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
  // The rows are tightly packed at two bytes a texel; the default alignment of 4 would expect
  // padding after a row whose byte length is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RG8, kSpriteSize, kSpriteSize, kSpriteLayers, 0, GL_RG, GL_UNSIGNED_BYTE, nullptr);
  for (int layer = 0; layer < kSpriteLayers; ++layer) {
    const std::vector<std::uint8_t> texels = SpritePixels(layer);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kSpriteSize, kSpriteSize, 1, GL_RG, GL_UNSIGNED_BYTE, texels.data());
  }
  // Must follow the loop: the smaller levels are computed from the layers' texels as they are at
  // this moment.
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps filtering at a sprite's border from picking up texels of the opposite edge.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  return texture;
}

void SetCulling(bool on) {
  if (on) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
}

}  // namespace

// Builds everything in dependency order and returns nullptr at the first failure. The half-built
// renderer is then destroyed normally, which works because GL names not yet generated are still 0
// and the destructor skips them.
std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string& error) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->options_ = options;
  auto build = [&](const char* name, const char* vertex, const char* fragment,
                   const std::string& defines = {}) -> std::unique_ptr<GlProgram> {
    std::optional<GlProgram> program = GlProgram::Build(name, vertex, fragment, error, defines);
    return program ? std::make_unique<GlProgram>(std::move(*program)) : nullptr;
  };
  // One program is compiled for each pair of shadow (off or on) and local light count, so no
  // shader has to loop over unused lights. All are built here, so a variant that does not compile
  // shows up at start and not in the middle of a frame.
  for (int shadow = 0; shadow <= 1; ++shadow) {
    for (int lights = 0; lights <= kMaxLocalLights; ++lights) {
      const std::string defines = "#define LIT 1\n#define SUN_SHADOW " + std::to_string(shadow) +
                                  "\n#define LOCAL_LIGHTS " + std::to_string(lights) + "\n";
      // The same formula picks the program in UseLit, so the two must change together. Were
      // kMaxLocalLights 4, the variant with shadow and 2 lights would be at 1 * 5 + 2 = 7.
      LitProgram& lit = r->lit_[static_cast<std::size_t>(shadow * (kMaxLocalLights + 1) + lights)];
      lit.program = build("lit surface", Shaders::kSurfaceVertex, Shaders::kSurfaceFragment, defines);
      if (!lit.program) return nullptr;
      const GlProgram& p = *lit.program;
      // Only the slots this variant declares are looked up. The rest keep 0, which is never used
      // because UseLit fills exactly as many slots as the variant has lights.
      for (int i = 0; i < lights; ++i) {
        const std::string index = "[" + std::to_string(i) + "]";
        const auto slot = static_cast<std::size_t>(i);
        lit.lightPosition[slot] = p.Uniform(("uLightPosition" + index).c_str());
        lit.lightDirection[slot] = p.Uniform(("uLightDirection" + index).c_str());
        lit.lightColor[slot] = p.Uniform(("uLightColor" + index).c_str());
      }
    }
  }
  r->unlit_ = build("unlit surface", Shaders::kSurfaceVertex, Shaders::kSurfaceFragment,
                    "#define LIT 0\n#define SUN_SHADOW 0\n#define LOCAL_LIGHTS 0\n");
  if (!r->unlit_) return nullptr;
  r->depth_ = build("shadow depth", Shaders::kDepthVertex, Shaders::kDepthFragment);
  if (!r->depth_) return nullptr;
  r->effect_ = build("effect", Shaders::kEffectVertex, Shaders::kEffectFragment);
  if (!r->effect_) return nullptr;
  // A uniform is written to the program in use, hence Use first. The value stays with the program,
  // so the sampler's unit is set once here and not for each draw.
  r->effect_->Use();
  GlProgram::Set(r->effect_->Uniform("uSprites"), kSpriteUnit);
  r->sprites_ = MakeSpriteArray();

  glGenBuffers(1, &r->instanceBuffer_);
  r->meshes_ = std::make_unique<GpuMeshCache>(r->instanceBuffer_);

  glGenVertexArrays(1, &r->effectArray_);
  glGenBuffers(1, &r->effectVertices_);
  glGenBuffers(1, &r->effectIndices_);
  // The vertex array must be bound before the index buffer, because it records that binding;
  // DrawEffect relies on this to reach effectIndices_ by binding the array alone.
  glBindVertexArray(r->effectArray_);
  glBindBuffer(GL_ARRAY_BUFFER, r->effectVertices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->effectIndices_);
  FloatAttribute(0, 3, sizeof(EffectVertex), offsetof(EffectVertex, position));
  FloatAttribute(1, 1, sizeof(EffectVertex), offsetof(EffectVertex, layer));
  FloatAttribute(2, 2, sizeof(EffectVertex), offsetof(EffectVertex, uv));
  FloatAttribute(3, 4, sizeof(EffectVertex), offsetof(EffectVertex, color));
  glBindVertexArray(0);

  // Without shadows shadowMap_ stays null, and DrawCamera then skips the shadow pass and uses the
  // variants without a sun shadow.
  if (options.shadows) {
    r->shadowMap_ = std::make_unique<ShadowMap>();
    const bool smooth = options.shadowEdges == RendererOptions::ShadowEdges::Smooth;
    if (!r->shadowMap_->Create(options.shadowMapSize, smooth)) {
      error = "the sun's shadow map cannot be made (" + std::to_string(options.shadowMapSize) + " pixels)";
      return nullptr;
    }
  }
  r->ui_ = UiRenderer::Create(options.defaultFont, error);
  if (!r->ui_) return nullptr;
  if (glGetError() != GL_NO_ERROR) {
    error = "the renderer's buffers cannot be made";
    return nullptr;
  }
  return r;
}

// The mesh cache was given instanceBuffer_, so it goes before that buffer is deleted.
Renderer::~Renderer() {
  ui_.reset();
  meshes_.reset();
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (effectArray_) glDeleteVertexArrays(1, &effectArray_);
  if (effectVertices_) glDeleteBuffers(1, &effectVertices_);
  if (effectIndices_) glDeleteBuffers(1, &effectIndices_);
  if (sprites_) glDeleteTextures(1, &sprites_);
}

// Finds or makes the target behind a render texture; nullptr means it could not be sized, and the
// camera is skipped for this frame.
FrameTarget* Renderer::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
  TextureTarget& entry = textureTargets_[texture.get()];
  // The map is keyed by address, which a new texture may inherit from a dead one. Comparing the
  // weak pointer tells them apart, and also catches a freshly inserted, empty entry.
  if (entry.texture.lock() != texture) entry = TextureTarget{texture, std::make_unique<FrameTarget>(), texture->discardCount()};
  if (!entry.target->Resize(texture->width(), texture->height(), texture->depthBits() > 0)) return nullptr;
  entry.discards = texture->discardCount();
  return entry.target.get();
}

// An expired entry counts as absent, so a new texture at a reused address cannot be given the old
// one's pixels.
std::optional<FramePixels> Renderer::ReadRenderTexture(const RenderTexture& texture) const {
  const auto it = textureTargets_.find(&texture);
  if (it == textureTargets_.end() || it->second.texture.expired() || !it->second.target->framebuffer()) return std::nullopt;
  return it->second.target->Read();
}

// Resets the statistics, drops stale resources, then draws texture cameras, screen cameras and UI
// in that order. A size of zero or less is raised to 1 pixel, as for a minimised window.
void Renderer::DrawFrame(PixelSize size, const UiOverlay& overlay, FrameDestination destination) {
  stats_ = FrameStats{};
  meshes_->DropUnused();
  std::erase_if(textureTargets_, [](const auto& entry) { return entry.second.texture.expired(); });
  // A texture whose contents were given up starts from clear, whether or not a camera draws it now.
  for (auto& [key, entry] : textureTargets_) {
    // Expired entries were erased just above, so lock() gives a live texture here.
    const auto texture = entry.texture.lock();
    if (texture->discardCount() == entry.discards) continue;
    entry.discards = texture->discardCount();
    entry.target->Bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Cleared before anything can fail, so that after a failed frame Present does nothing instead of
  // showing an older picture.
  drawn_ = nullptr;
  if (destination == FrameDestination::Window) {
    windowFrame_.UseWindow(std::max(size.width, 1), std::max(size.height, 1));
  } else if (!frame_.Resize(std::max(size.width, 1), std::max(size.height, 1))) {
    // Logged on the first failure only; the flag is lowered by the next frame that gets a target,
    // so a later failure is reported again.
    if (!frameTargetFailed_)
      Debug::LogError("renderer: no " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                      " frame can be made; nothing is drawn");
    frameTargetFailed_ = true;
    return;
  }
  frameTargetFailed_ = false;
  const FrameTarget& frame = destination == FrameDestination::Window ? windowFrame_ : frame_;
  drawn_ = &frame;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glFrontFace(GL_CW);  // front faces turn clockwise on screen (see mesh.h)
  glCullFace(GL_BACK);

  // A copy, so filtering and sorting leave the cameras' own list alone. The stable sort keeps
  // cameras of equal depth in their listed order, which keeps their overlap the same from frame to
  // frame.
  std::vector<const Camera*> cameras(Camera::allCameras().begin(), Camera::allCameras().end());
  std::erase_if(cameras, [](const Camera* c) { return !c->isActiveAndEnabled(); });
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Texture cameras go first so that surfaces shown by the screen cameras can use this frame's
  // pictures.
  for (const Camera* camera : cameras) {
    if (!camera->targetTexture) continue;
    if (const FrameTarget* target = TargetFor(camera->targetTexture)) DrawCamera(*camera, *target, true);
  }
  bool first = true;
  for (const Camera* camera : cameras) {
    if (camera->targetTexture) continue;
    DrawCamera(*camera, frame, first);  // later screen cameras draw over the earlier ones
    first = false;
  }
  // With no screen camera nothing has cleared the target, so it is made black here; otherwise the
  // UI would be drawn over leftover pixels.
  if (first) {
    frame.Bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // The UI is laid over the finished scene, so depth testing and culling are off; the next
  // DrawFrame turns depth testing on again.
  frame.Bind();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  ui_->Draw(overlay, {frame.width(), frame.height()});
  stats_.uiDrawCalls = ui_->drawCalls();
  stats_.prepareMs += ui_->prepareMs();
  stats_.drawCalls = stats_.shadowDrawCalls + stats_.depthDrawCalls + stats_.sceneDrawCalls + stats_.uiDrawCalls;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The test on drawn_ covers both a frame drawn into the window and one that failed. Equal sizes
// are copied texel for texel; others, such as 1280x720 onto 1920x1080, are smoothed.
void Renderer::Present(PixelSize windowPixels) const {
  if (drawn_ != &frame_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const bool same = windowPixels.width == frame_.width() && windowPixels.height == frame_.height();
  glBlitFramebuffer(0, 0, frame_.width(), frame_.height(), 0, 0, windowPixels.width, windowPixels.height,
                    GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one camera into `target`. With `clearColor` false only depth is cleared, so the earlier
// picture stays and this camera's things are drawn over it, whatever their distance.
void Renderer::DrawCamera(const Camera& camera, const FrameTarget& target, bool clearColor) {
  ++stats_.cameras;
  const Transform& eye = *camera.transform();
  const Vector3 position = eye.position();
  const float aspect = static_cast<float>(target.width()) / static_cast<float>(std::max(target.height(), 1));
  const Matrix4x4 viewProjection = camera.projectionMatrix(aspect) * camera.worldToCameraMatrix();
  std::optional<CpuSpan> preparing(std::in_place, stats_.prepareMs);
  cameraLights_ = GatherLights(position, camera.clearColor);
  cameraViewProjection_ = viewProjection;
  // A new number makes every lit program's remembered camera out of date, so UseLit sends the view
  // and sun again on first use. Numbers start at 1 here, so a new program's 0 never matches.
  ++cameraNumber_;
  preparing.reset();

  // Lowered for each camera, so one without a sun cannot pick the shadowed variants because of the
  // camera before it.
  sunShadowReady_ = false;
  if (cameraLights_.sun && shadowMap_) DrawShadowCasters(camera, cameraLights_.sun->direction);

  target.Bind();
  // glClear obeys the depth mask, so with writing off the depth buffer would keep its old
  // contents.
  glDepthMask(GL_TRUE);
  if (clearColor) {
    const Color& c = camera.clearColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  const Frustum view = Frustum::FromViewProjection(viewProjection);
  const float halfFov = Math::Clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * Math::Deg2Rad;
  // Pixels covered by one unit at distance 1: a 1080 pixel target with a 90 degree field of view
  // gives 1080 / (2 * tan 45°) = 540. The clamp above keeps the tangent away from zero and from
  // the jump at 180 degrees.
  const float pixelsPerUnit = static_cast<float>(target.height()) / (2.0f * std::tan(halfFov));
  preparing.emplace(stats_.prepareMs);
  SceneDrawList list = CollectSceneDrawList(position, {.cull = &view, .pixelsPerUnit = pixelsPerUnit});
  const std::vector<LitRun> runs = SplitByLights(list, cameraLights_.local);
  preparing.reset();

  if (sunShadowReady_) shadowMap_->BindForLookup(kShadowUnit);
  // The unlit program gets its view here, once per camera; the later passes just switch to it.
  // UseLit does the same for the lit ones.
  unlit_->Use();
  GlProgram::Set(unlit_->Uniform("uViewProjection"), viewProjection);

  // Replaces the shadow casters' instances in the shared buffer, so the shadow pass must have
  // issued its draws by now. It also follows SplitByLights, whose runs index into these instances.
  UploadInstances(list);
  DrawOpaque(list, runs);
  DrawTransparent(list, camera, viewProjection);
  glBindVertexArray(0);
}

// Picks the variant by shadow and number of lights, then sends only what changed: the camera's
// values once per camera, the lights when the set differs from the one held. Sets of equal size
// share a program, so {0, 2} followed by {1, 2} sends the lights again.
const GlProgram& Renderer::UseLit(LightSet lights) {
  const auto count = static_cast<std::size_t>(std::popcount(lights));
  LitProgram& lit = lit_[static_cast<std::size_t>(sunShadowReady_ ? kMaxLocalLights + 1 : 0) + count];
  lit.program->Use();
  if (lit.camera != cameraNumber_) {
    lit.camera = cameraNumber_;
    lit.holds = ~LightSet{0};  // nothing this camera's lights can be
    const SceneLights& l = cameraLights_;
    const GlProgram& p = *lit.program;
    GlProgram::Set(p.Uniform("uViewProjection"), cameraViewProjection_);
    GlProgram::Set(p.Uniform("uAmbient"), l.ambient);
    // Without a sun the colour is black, so the direction is merely a valid placeholder.
    GlProgram::Set(p.Uniform("uSunDirection"), l.sun ? l.sun->direction : Vector3(0, -1, 0));
    GlProgram::Set(p.Uniform("uSunColor"), l.sun ? l.sun->color : Vector3(0.0f));
    if (sunShadowReady_) {
      GlProgram::Set(p.Uniform("uShadowMap"), kShadowUnit);
      GlProgram::Set(p.Uniform("uShadowMatrix"), shadowMap_->lookupMatrix());
    }
  }
  if (lit.holds != lights) {
    lit.holds = lights;
    // Packs the chosen lights into consecutive slots: for the set 0b101, light 0 goes to slot 0
    // and light 2 to slot 1.
    std::size_t slot = 0;
    for (std::size_t i = 0; i < cameraLights_.local.size(); ++i) {
      if (!(lights & (LightSet{1} << i))) continue;
      const LocalLight& light = cameraLights_.local[i];
      GlProgram::Set(lit.lightPosition[slot], Vector4(light.position, light.range));
      // A cosine lies between -1 and 1, so -2 cannot be confused with a real cone angle and marks
      // a light that is not a spot.
      GlProgram::Set(lit.lightDirection[slot], Vector4(light.direction, light.spot ? light.cosHalfAngle : -2.0f));
      GlProgram::Set(lit.lightColor[slot], light.color);
      ++slot;
    }
  }
  return *lit.program;
}

// Draws `count` instances starting at `first` with the program already in use; the instances must
// have been uploaded. `calls` is the counter of the pass that is drawing.
void Renderer::DrawInstances(const DrawBatch& batch, std::size_t first, std::size_t count, int& calls) {
  const GpuMesh& gpu = meshes_->Get(batch.mesh, batch.detail);
  const GpuMesh::Part& part = gpu.parts[batch.subMesh];
  // The draw call has no first-instance argument, so the start is set through the instance
  // attributes instead.
  meshes_->PointInstances(gpu, first);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                          GlBufferOffset(part.firstIndex * sizeof(std::uint32_t)), static_cast<GLsizei>(count));
  ++calls;
  // 36 indices and 10 instances add 36 / 3 * 10 = 120. Opaque surfaces pass here for their depths
  // and again for shading, so they count twice.
  stats_.triangles += static_cast<int>(part.indexCount / 3 * count);
}

// Fits the map to the stretch ahead of the camera, no farther than its far plane, and draws the
// casters inside that box. It leaves the shadow map's target in use, so DrawCamera binds its own
// afterwards.
void Renderer::DrawShadowCasters(const Camera& camera, const Vector3& sunDirection) {
  const Transform& eye = *camera.transform();
  const float distance = std::min(options_.shadowDistance, camera.farClipPlane);
  const Matrix4x4 lightViewProjection = shadowMap_->Fit(eye.position(), eye.forward(), sunDirection, distance);
  const Frustum box = Frustum::FromViewProjection(lightViewProjection);
  std::optional<CpuSpan> preparing(std::in_place, stats_.prepareMs);
  const SceneDrawList casters = CollectSceneDrawList(eye.position(), {.cull = &box, .shadowCastersOnly = true});
  preparing.reset();

  shadowMap_->BeginCasters();
  depth_->Use();
  GlProgram::Set(depth_->Uniform("uViewProjection"), lightViewProjection);
  // Pushing depths back a little keeps lit faces from shadowing themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glDepthMask(GL_TRUE);
  SetBlending(false);
  // The faces turned away from the sun cast: a closed shape's far side throws the same shadow
  // without darkening its own lit faces, and a ground facing the sun costs nothing here.
  SetCulling(true);
  glCullFace(GL_FRONT);
  UploadInstances(casters);
  for (const DrawBatch& batch : casters.opaque)
    DrawInstances(batch, batch.firstInstance, batch.instanceCount, stats_.shadowDrawCalls);
  // Left on, the offset would also push back the depths of the camera's own surfaces; front
  // culling would likewise hide what faces the viewer, since DrawOpaque enables culling without
  // choosing a side.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  sunShadowReady_ = true;
}

// An empty list still gets room for one instance, so the buffer never has size zero; nothing is
// drawn from that undefined content.
void Renderer::UploadInstances(const SceneDrawList& list) const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<std::size_t>(list.instances.size(), 1) * sizeof(InstanceData)),
               list.instances.empty() ? nullptr : list.instances.data(), GL_STREAM_DRAW);
}

void Renderer::DrawOpaque(const SceneDrawList& list, const std::vector<LitRun>& runs) {
  SetBlending(false);
  SetCulling(true);
  // Depths first, then each pixel is shaded once, by the surface that shows: the batches are
  // drawn nearest first, but a road over the grass or the grass behind a house would otherwise be
  // lit and then covered (over the town, 15% of the software rasteriser's work per frame).
  depth_->Use();
  // The shadow pass leaves the sun's matrix in this same program, so the camera's view has to be
  // set again.
  GlProgram::Set(depth_->Uniform("uViewProjection"), cameraViewProjection_);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_TRUE);
  int depthCalls = 0;
  for (const DrawBatch& batch : list.opaque) DrawInstances(batch, batch.firstInstance, batch.instanceCount, depthCalls);
  stats_.depthDrawCalls += depthCalls;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The shaded surface has the very depth already stored, so GL_LESS would reject it. Both vertex
  // shaders must therefore compute identical positions, or pixels drop out. Depths are final by
  // now, so writing them is off.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  for (const LitRun& run : runs) {
    const DrawBatch& batch = list.opaque[run.batch];
    if (batch.shader == ShaderKind::OpaqueLit) UseLit(run.lights);
    else unlit_->Use();
    DrawInstances(batch, run.firstInstance, run.instanceCount, stats_.sceneDrawCalls);
    stats_.instances += static_cast<int>(run.instanceCount);
  }
  stats_.opaqueBatches += static_cast<int>(list.opaque.size());
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

// Draws the items in list order, which the blending depends on, so state is switched item by item
// and not grouped by kind. Depth testing stays on: opaque surfaces still hide what lies behind
// them.
void Renderer::DrawTransparent(const SceneDrawList& list, const Camera& camera, const Matrix4x4& viewProjection) {
  if (list.transparent.empty()) return;
  SetBlending(true);
  glDepthMask(GL_FALSE);  // see-through things hide nothing behind them that comes later
  const Transform& eye = *camera.transform();
  const EffectView view{.position = eye.position(), .right = eye.right(), .up = eye.up()};
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + kSpriteUnit));
  glBindTexture(GL_TEXTURE_2D_ARRAY, sprites_);
  glActiveTexture(GL_TEXTURE0);

  for (const TransparentItem& item : list.transparent) {
    ++stats_.transparentItems;
    if (item.kind == TransparentItem::Kind::Mesh) {
      const DrawBatch& batch = item.mesh;
      const bool beam = batch.shader == ShaderKind::TransparentVertexColor;
      // Set for each mesh because an additive particle system before it may have left the other
      // blend function.
      SetBlending(true);
      SetCulling(!beam);  // light beams show from both sides
      // Each mesh is drawn alone, so its lights are found from its own bounds and not through the
      // opaque runs.
      if (batch.shader == ShaderKind::OpaqueLit) UseLit(LightsReaching(list.bounds[batch.firstInstance], cameraLights_.local));
      else unlit_->Use();
      DrawInstances(batch, batch.firstInstance, 1, stats_.sceneDrawCalls);
      continue;
    }
    {
      // The inner block ends this span before the draw calls, so only building the geometry is
      // counted as preparation.
      CpuSpan preparing(stats_.prepareMs);
      effectMesh_.Clear();
      if (item.kind == TransparentItem::Kind::Particles) {
        AppendParticleQuads(*item.particles, view, effectMesh_);
      } else {
        AppendLineRibbon(*item.line, eye.position(), effectMesh_);
      }
    }
    effect_->Use();
    GlProgram::Set(effect_->Uniform("uViewProjection"), viewProjection);
    SetCulling(false);
    const bool additive = item.kind == TransparentItem::Kind::Particles &&
                          item.particles->renderer.blendMode == ParticleBlendMode::Additive;
    if (additive) SetAdditiveBlending();
    else SetBlending(true);
    DrawEffect();
  }
  // Depth writing must be back on before the next camera clears its depth buffer.
  glDepthMask(GL_TRUE);
  SetBlending(false);
  SetCulling(true);
}

void Renderer::DrawEffect() {
  if (effectMesh_.indices.empty()) return;
  // Bound before the uploads: the index upload below goes to whichever index buffer the bound
  // vertex array holds, and with a mesh's array still bound it would overwrite that mesh's
  // indices.
  glBindVertexArray(effectArray_);
  glBindBuffer(GL_ARRAY_BUFFER, effectVertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectMesh_.vertices.size() * sizeof(EffectVertex)),
               effectMesh_.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectMesh_.indices.size() * sizeof(std::uint32_t)),
               effectMesh_.indices.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(effectMesh_.indices.size()), GL_UNSIGNED_INT, nullptr);
  ++stats_.sceneDrawCalls;
}
