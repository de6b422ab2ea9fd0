#pragma once
// What one camera draws of the scene this frame, gathered from the enabled renderers:
// opaque surfaces grouped into instanced batches (one draw call per mesh part and shader kind,
// however many objects and colours share them: each instance carries its material's colour),
// then the see-through things (glass, light beams, lines, particles) one by one, sorted from
// the farthest to the nearest.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/fx/bounds.h"
#include "platform/fx/material.h"
#include "platform/fx/mesh.h"
#include "platform/math/types.h"
#include "platform/render/mesh_lod.h"

class Frustum;
class LineRenderer;
class ParticleSystem;

/// One object's placement and colour, as the shaders read it: a model matrix, the matrix for
/// normals, and its material's colour.
struct InstanceData {
  Matrix4x4 model{1.0f};
  glm::mat3 normalMatrix{1.0f};
  Color color;
};

struct DrawBatch {
  std::shared_ptr<Mesh> mesh;
  std::size_t subMesh = 0;
  ShaderKind shader = ShaderKind::OpaqueLit;
  /// Which copy of the mesh is drawn (see mesh_lod.h).
  MeshDetail detail = MeshDetail::Full;
  /// Range in SceneDrawList::instances.
  std::size_t firstInstance = 0;
  std::size_t instanceCount = 0;
};

struct TransparentItem {
  enum class Kind { Mesh, Particles, Line };
  Kind kind = Kind::Mesh;
  float distance = 0;  // from the camera, for the sort
  // Mesh: a batch of one instance.
  DrawBatch mesh;
  const ParticleSystem* particles = nullptr;
  const LineRenderer* line = nullptr;
};

struct SceneDrawList {
  std::vector<DrawBatch> opaque;
  std::vector<InstanceData> instances;
  /// Each instance's box in world space, in the same order.
  std::vector<Bounds> bounds;
  /// Farthest first.
  std::vector<TransparentItem> transparent;
};

struct CollectOptions {
  /// Leaves out renderers whose box lies outside it; nullptr keeps everything.
  const Frustum* cull = nullptr;
  /// Only what casts a sun shadow (lit opaque meshes), for the shadow pass; detailed meshes
  /// cast with their coarse copy.
  bool shadowCastersOnly = false;
  /// Pixels an object one unit across covers one unit away (frame height / (2 tan(fov / 2)));
  /// detailed meshes that would cover fewer than kReducedBelowPixels use a coarser copy.
  /// 0: always full detail.
  float pixelsPerUnit = 0;
};

/// Detailed meshes of objects smaller than these on screen (the height of their box) are drawn
/// with their coarse or reduced copy.
inline constexpr float kCoarseBelowPixels = 64.0f;
inline constexpr float kReducedBelowPixels = 192.0f;

/// True for what the transparent pass draws: the vertex-colour beam kind, or any colour with alpha below 1.
bool IsTransparent(const Material& material);

/// Gathers the enabled mesh renderers (with a mesh), particle systems with live particles and
/// line renderers with two points or more. Renderers without a material use the default one.
SceneDrawList CollectSceneDrawList(const Vector3& cameraPosition, const CollectOptions& options = {});
