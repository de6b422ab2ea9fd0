#pragma once
// The forward renderer: draws every enabled camera of the running scene (render-texture cameras
// first, then the screen's in ascending depth), each in passes: the sun's shadow map, opaque
// surfaces in instanced batches (split by the local lights that reach them, see light_sets.h),
// then glass, beams, lines and particles back to front (each particle system alpha-blended or
// additive, as its renderer module says); and the UI overlay on top. The frame is drawn off
// screen, then copied to the window by Present.
//
//   auto renderer = Renderer::Create({}, error);     // with the window's context current
//   renderer->DrawFrame(window.drawableSize(), GatherUiOverlay(&ui));
//   renderer->Present(window.drawableSize()); window.Swap();

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/effect_geometry.h"
#include "platform/render/frame_target.h"
#include "platform/render/light_sets.h"
#include "platform/render/scene_draw_list.h"
#include "platform/render/scene_lights.h"
#include "platform/math/types.h"
#include "platform/render/window.h"

class Camera;
class GlProgram;
class GpuMeshCache;
class RenderTexture;
class ShadowMap;
class UiRenderer;
struct UiOverlay;

struct RendererOptions {
  std::filesystem::path defaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  bool shadows = true;
  /// Pixels on a side of the sun's shadow map.
  int shadowMapSize = 1024;
  /// Scene units ahead of the camera that receive sun shadows.
  float shadowDistance = 60;
  /// Shadow edges blended over neighbouring texels (four depth comparisons a pixel) or taken from
  /// the nearest texel (one: on one software-rasteriser thread a sixth less work over the town,
  /// but stair-stepped edges, and no faster on this machine's fifteen threads).
  enum class ShadowEdges { Smooth, Sharp } shadowEdges = ShadowEdges::Smooth;
};

/// Where a frame is drawn: into the renderer's own picture, which `Present` copies onto the
/// window (the only way a hidden window's pixels can be read), or straight into the window's back
/// buffer, which saves the copy.
enum class FrameDestination { Offscreen, Window };

/// What the last frame cost.
struct FrameStats {
  int drawCalls = 0;        // all of them: shadows, depths, scene and UI
  int shadowDrawCalls = 0;
  int depthDrawCalls = 0;   // the opaque surfaces' depths, before they are shaded
  int sceneDrawCalls = 0;   // opaque batches, transparent items
  int uiDrawCalls = 0;
  int opaqueBatches = 0;
  int instances = 0;        // opaque objects drawn
  int triangles = 0;        // submitted, shadows included
  int transparentItems = 0;
  int cameras = 0;
  /// Thread CPU milliseconds in the renderer's own work (gathering, sorting, building effect and
  /// UI geometry), apart from the time the graphics driver takes for the draw calls.
  double prepareMs = 0;
};

class Renderer {
 public:
  /// Needs the window's OpenGL context current. nullptr with a one-line reason when a shader
  /// does not compile or a buffer cannot be made.
  static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Draws the scene's cameras and `overlay`, `size` pixels, into `destination`.
  void DrawFrame(PixelSize size, const UiOverlay& overlay, FrameDestination destination = FrameDestination::Offscreen);
  /// Copies an off-screen frame onto the window's own framebuffer (stretched if the sizes
  /// differ); nothing to do for a frame drawn into the window.
  void Present(PixelSize windowPixels) const;
  /// The last off-screen frame, top row first.
  FramePixels ReadFrame() const { return frame_.Read(); }
  /// What a render-texture camera drew last, or nullopt when none has drawn into it.
  std::optional<FramePixels> ReadRenderTexture(const RenderTexture& texture) const;
  const FrameStats& stats() const { return stats_; }

 private:
  struct TextureTarget {
    std::weak_ptr<RenderTexture> texture;
    std::unique_ptr<FrameTarget> target;
    std::uint32_t discards = 0;
  };
  Renderer() = default;

  FrameTarget* TargetFor(const std::shared_ptr<RenderTexture>& texture);
  void DrawCamera(const Camera& camera, const FrameTarget& target, bool clearColor);
  void DrawShadowCasters(const Camera& camera, const Vector3& sunDirection);
  void UploadInstances(const SceneDrawList& list) const;
  void DrawOpaque(const SceneDrawList& list, const std::vector<LitRun>& runs);
  void DrawTransparent(const SceneDrawList& list, const Camera& camera, const Matrix4x4& viewProjection);
  void DrawEffect();
  /// The lit program for surfaces reached by `lights` (of this camera's local lights), in use and
  /// holding those lights.
  const GlProgram& UseLit(LightSet lights);
  void DrawInstances(const DrawBatch& batch, std::size_t first, std::size_t count, int& calls);

  RendererOptions options_;
  // A lit program with the places of its light slots, the camera it was last set up for and the
  // local lights it holds now.
  struct LitProgram {
    std::unique_ptr<GlProgram> program;
    std::array<int, kMaxLocalLights> lightPosition{}, lightDirection{}, lightColor{};
    std::uint64_t camera = 0;
    LightSet holds = 0;
  };
  /// Lit surfaces by [with the sun's shadow][number of local lights]: see shaders.h.
  std::array<LitProgram, 2 * (kMaxLocalLights + 1)> lit_;
  std::unique_ptr<GlProgram> unlit_;
  // The camera being drawn: its number (counting every camera drawn), lights and view.
  std::uint64_t cameraNumber_ = 0;
  SceneLights cameraLights_;
  Matrix4x4 cameraViewProjection_{1.0f};
  std::unique_ptr<GlProgram> depth_;
  std::unique_ptr<GlProgram> effect_;
  std::uint32_t instanceBuffer_ = 0;
  std::uint32_t effectArray_ = 0;
  std::uint32_t effectVertices_ = 0;
  std::uint32_t effectIndices_ = 0;
  std::uint32_t sprites_ = 0;  // the particle pictures, a texture array (particle_sprites.h)
  std::unique_ptr<GpuMeshCache> meshes_;
  std::unique_ptr<ShadowMap> shadowMap_;
  std::unique_ptr<UiRenderer> ui_;
  FrameTarget frame_;
  FrameTarget windowFrame_;         // the window's own framebuffer
  const FrameTarget* drawn_ = nullptr;  // which of the two the last frame went to
  EffectMesh effectMesh_;  // rebuilt for each particle system and line
  std::unordered_map<const RenderTexture*, TextureTarget> textureTargets_;
  bool sunShadowReady_ = false;
  bool frameTargetFailed_ = false;  // reported once until a frame can be made again
  FrameStats stats_;
};
