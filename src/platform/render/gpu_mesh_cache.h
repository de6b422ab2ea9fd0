#pragma once
// Meshes as the GPU holds them: one vertex array per mesh, uploaded the first time it is drawn
// and again whenever its version() moves; dropped once nothing in the game holds the mesh.
// Vertex attributes: 0 position, 1 normal, 2 uv, 3 colour; 4..11 the per-instance placement and
// colour (see InstanceData), read from the instance buffer given to the cache.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/mesh_lod.h"

class Mesh;

struct GpuMesh {
  struct Part {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };
  std::uint32_t vertexArray = 0;
  std::uint32_t vertexBuffer = 0;
  std::uint32_t indexBuffer = 0;
  std::vector<Part> parts;  // one per sub-mesh, as triangle lists
};

class GpuMeshCache {
 public:
  /// `instanceBuffer` is the buffer the per-instance attributes are read from.
  explicit GpuMeshCache(std::uint32_t instanceBuffer) : instanceBuffer_(instanceBuffer) {}
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  /// The mesh (or a coarser copy, see mesh_lod.h) on the GPU, uploaded first when new or changed.
  const GpuMesh& Get(const std::shared_ptr<Mesh>& mesh, MeshDetail detail = MeshDetail::Full);
  /// Points the per-instance attributes of `mesh` at instance `firstInstance` of the instance buffer.
  void PointInstances(const GpuMesh& mesh, std::size_t firstInstance) const;
  /// Frees the GPU copies of meshes the game no longer holds.
  void DropUnused();

 private:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    std::uint32_t version = 0;
    // By MeshDetail; the coarser copies are made the first time they are asked for.
    std::array<GpuMesh, 3> gpu;
    std::array<bool, 3> ready{};
  };
  void Upload(const Mesh& mesh, GpuMesh& gpu);
  static void Free(GpuMesh& gpu);

  std::uint32_t instanceBuffer_;
  std::unordered_map<const Mesh*, Entry> entries_;
};
