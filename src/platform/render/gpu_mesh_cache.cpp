/*
 * Copies meshes into GL buffers on demand and hands back the handles to draw them with. Get finds
 * the entry by the mesh's address, decides whether the copy is stale, and uploads just the detail
 * level asked for. Each vertex array combines the mesh's own vertices with the shared instance
 * buffer, whose starting point PointInstances moves before a draw. The cache holds meshes weakly,
 * so DropUnused has to be called to free the copies of those that are gone.
 */
#include "platform/render/gpu_mesh_cache.h"

#include <epoxy/gl.h>

#include "platform/fx/mesh.h"
#include "platform/render/gl_setup.h"
#include "platform/render/mesh_lod.h"
#include "platform/render/scene_draw_list.h"

namespace {

struct Vertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
  Color color;
};
// 3 + 3 + 2 + 4 floats with no padding, as the strides and offsets below rely on.
static_assert(sizeof(Vertex) == 12 * sizeof(float));
// 16 for the model matrix, 9 for the normal matrix and 4 for the colour.
static_assert(sizeof(InstanceData) == 29 * sizeof(float), "the instance attributes expect 29 packed floats");

}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [key, entry] : entries_)
    for (GpuMesh& gpu : entry.gpu) Free(gpu);
}

// `mesh` must not be null. The returned reference holds until DropUnused erases the entry; adding
// other meshes does not move it.
const GpuMesh& GpuMeshCache::Get(const std::shared_ptr<Mesh>& mesh, MeshDetail detail) {
  auto [it, added] = entries_.try_emplace(mesh.get());
  Entry& entry = it->second;
  // The same address may now hold a different mesh than the one uploaded.
  const bool replaced = !added && entry.mesh.lock() != mesh;
  if (added || replaced || entry.version != mesh->version()) {
    entry.mesh = mesh;
    entry.version = mesh->version();
    // All levels become stale at once, but each is rebuilt only when next asked for, into the GL
    // objects it already has.
    entry.ready.fill(false);
  }
  const auto level = static_cast<std::size_t>(detail);
  if (!entry.ready[level]) {
    switch (detail) {
      case MeshDetail::Full: Upload(*mesh, entry.gpu[level]); break;
      case MeshDetail::Reduced: Upload(*SimplifiedMesh(*mesh, kReducedCells), entry.gpu[level]); break;
      case MeshDetail::Coarse: Upload(*SimplifiedMesh(*mesh, kCoarseCells), entry.gpu[level]); break;
    }
    entry.ready[level] = true;
  }
  return entry.gpu[level];
}

void GpuMeshCache::Upload(const Mesh& source, GpuMesh& gpu) {
  // A mesh without normals is lit with the normals its triangles give it.
  const Mesh* mesh = &source;
  // Declared outside the block because `mesh` may point at it until the triangles have been read.
  Mesh withNormals;
  if (source.normals().empty()) {
    withNormals = source;
    withNormals.RecalculateNormals();
    mesh = &withNormals;
  }
  const std::size_t count = mesh->vertices().size();
  std::vector<Vertex> vertices(count);
  for (std::size_t i = 0; i < count; ++i) {
    vertices[i].position = mesh->vertices()[i];
    // Arrays shorter than the vertex list are filled up with defaults: normal up, uv zero, colour
    // white.
    vertices[i].normal = i < mesh->normals().size() ? mesh->normals()[i] : Vector3(0, 1, 0);
    vertices[i].uv = i < mesh->uv().size() ? mesh->uv()[i] : Vector2(0.0f);
    vertices[i].color = i < mesh->colors().size() ? mesh->colors()[i] : Color::white();
  }
  std::vector<std::uint32_t> indices;
  gpu.parts.clear();
  for (std::size_t part = 0; part < mesh->subMeshCount(); ++part) {
    const std::vector<int> triangles = mesh->GetTriangles(part);
    // Sub-meshes share one index buffer: two of 6 and 3 indices become {0, 6} and {6, 3}.
    gpu.parts.push_back({static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(triangles.size())});
    for (int index : triangles) indices.push_back(static_cast<std::uint32_t>(index));
  }

  if (!gpu.vertexArray) {
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
  }
  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  // The vertex array remembers this binding, so it must be bound first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  FloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
  FloatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
  FloatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
  FloatAttribute(3, 4, sizeof(Vertex), offsetof(Vertex, color));
  for (GLuint location = 4; location <= 11; ++location) {
    glEnableVertexAttribArray(location);
    // Advances once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  }
  // Comes after attributes 0 to 3, because it binds the instance buffer in place of the vertex
  // buffer they were set from.
  PointInstances(gpu, 0);
  glBindVertexArray(0);
}

// Leaves the vertex array bound. Moving the pointers stands in for a base instance: with 116 bytes
// each, instance 10 starts at byte 1160.
void GpuMeshCache::PointInstances(const GpuMesh& gpu, std::size_t firstInstance) const {
  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t base = firstInstance * sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          GlBufferOffset(base + offsetof(InstanceData, model) + column * sizeof(Vector4)));
  for (GLuint column = 0; column < 3; ++column)
    glVertexAttribPointer(8 + column, 3, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          GlBufferOffset(base + offsetof(InstanceData, normalMatrix) + column * sizeof(Vector3)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), GlBufferOffset(base + offsetof(InstanceData, color)));
}

void GpuMeshCache::DropUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      for (GpuMesh& gpu : it->second.gpu) Free(gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuMeshCache::Free(GpuMesh& gpu) {
  // Levels that were never uploaded have no GL objects.
  if (!gpu.vertexArray) return;
  glDeleteVertexArrays(1, &gpu.vertexArray);
  glDeleteBuffers(1, &gpu.vertexBuffer);
  glDeleteBuffers(1, &gpu.indexBuffer);
  gpu = GpuMesh{};
}
