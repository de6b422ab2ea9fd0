/*
 * Builds the draw list in one walk over the enabled mesh renderers, then one each over particle
 * systems and lines. Opaque parts are gathered per group and written out group by group, so that
 * each batch is one unbroken range of the shared instance array; a see-through part appends its
 * single instance at once and keeps the index. Batches refer to instances by position, so
 * instances and boxes must grow together and keep their places once written. A shadow pass returns
 * before particles and lines are looked at.
 */
#include "platform/render/scene_draw_list.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/fx/create_primitive.h"
#include "platform/core/enabled_list.h"
#include "platform/fx/line_renderer.h"
#include "platform/fx/mesh_filter.h"
#include "platform/fx/mesh_renderer.h"
#include "platform/fx/particle_system.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh_lod.h"

namespace {

// Parts that agree in all four fields share a draw call; colour is left out because each instance
// carries its own. The raw mesh pointer stays valid as a key because the batch made for it holds a
// shared_ptr to the same mesh.
struct BatchKey {
  const Mesh* mesh;
  std::size_t subMesh;
  ShaderKind shader;
  MeshDetail detail;
  friend bool operator==(const BatchKey&, const BatchKey&) = default;
};

struct BatchKeyHash {
  std::size_t operator()(const BatchKey& k) const {
    std::size_t h = std::hash<const void*>{}(k.mesh);
    h = h * 31 + k.subMesh * 2 + static_cast<std::size_t>(k.detail);
    return h * 31 + static_cast<std::size_t>(k.shader);
  }
};

// The inverse transpose keeps normals at right angles to their surface under uneven scale: a scale
// of (2, 1, 1) gives normals a factor of (0.5, 1, 1).
InstanceData Placement(const Transform& transform) {
  InstanceData instance;
  instance.model = transform.localToWorldMatrix();
  instance.normalMatrix = glm::transpose(glm::inverse(glm::mat3(instance.model)));
  return instance;
}

InstanceData Tinted(InstanceData instance, const Color& color) {
  instance.color = color;
  return instance;
}

float DistanceTo(const Vector3& cameraPosition, const Vector3& point) { return glm::length(point - cameraPosition); }

// Estimates the box's size on screen from its diagonal. With extents of length 1 and 600 pixels
// per unit, a distance of 20 gives 60 pixels (Coarse), 10 gives 120 (Reduced) and 5 gives 240
// (Full). The shadow test comes before the pixelsPerUnit test, so a shadow pass gets coarse copies
// even when that is 0.
MeshDetail DetailFor(const Mesh& mesh, const Bounds& box, const Vector3& cameraPosition, const CollectOptions& options) {
  if (mesh.triangleCount() < kLodMinimumTriangles) return MeshDetail::Full;
  if (options.shadowCastersOnly) return MeshDetail::Coarse;
  if (options.pixelsPerUnit <= 0) return MeshDetail::Full;
  // The floor avoids a division by zero when the camera sits at the box's centre.
  const float distance = std::max(DistanceTo(cameraPosition, box.center), 1e-3f);
  const float pixels = 2.0f * glm::length(box.extents) / distance * options.pixelsPerUnit;
  return pixels < kCoarseBelowPixels ? MeshDetail::Coarse : pixels < kReducedBelowPixels ? MeshDetail::Reduced : MeshDetail::Full;
}

}  // namespace

// Looks at the material alone: alpha in the vertex colours does not move a part to the transparent
// pass.
bool IsTransparent(const Material& material) {
  return material.shader() == ShaderKind::TransparentVertexColor || material.color().a < 1.0f;
}

SceneDrawList CollectSceneDrawList(const Vector3& cameraPosition, const CollectOptions& options) {
  SceneDrawList list;
  // Opaque parts grouped by (mesh, part, shader, detail); each group's instances are gathered first
  // and laid out one group after another at the end.
  std::unordered_map<BatchKey, std::size_t, BatchKeyHash> groupOf;
  // Both run parallel to list.opaque: index g means the same group in all three, so they must be
  // extended together.
  std::vector<std::vector<InstanceData>> groupInstances;
  std::vector<std::vector<Bounds>> groupBounds;

  for (const MeshRenderer* renderer : EnabledList<MeshRenderer>::All()) {
    if (!renderer->isActiveAndEnabled()) continue;
    const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh() || filter->mesh()->vertices().empty()) continue;
    const Bounds box = renderer->bounds();
    if (options.cull && !options.cull->Intersects(box)) continue;

    const std::shared_ptr<Mesh>& mesh = filter->mesh();
    const InstanceData placement = Placement(*renderer->transform());
    // Chosen once from the whole renderer's box, so the opaque parts of one object share a level
    // of detail.
    const MeshDetail detail = DetailFor(*mesh, box, cameraPosition, options);
    for (std::size_t part = 0; part < mesh->subMeshCount(); ++part) {
      if (mesh->GetIndices(part).empty()) continue;
      std::shared_ptr<Material> material = renderer->MaterialFor(part);
      if (!material) material = DefaultMaterial();
      const bool transparent = IsTransparent(*material);
      if (options.shadowCastersOnly && (transparent || material->shader() != ShaderKind::OpaqueLit)) continue;

      if (transparent) {
        TransparentItem item;
        item.kind = TransparentItem::Kind::Mesh;
        item.distance = DistanceTo(cameraPosition, box.center);
        // Read before the push below, the array's size is the index the new instance is about to
        // take.
        item.mesh = {mesh, part, material->shader(), MeshDetail::Full, list.instances.size(), 1};
        list.instances.push_back(Tinted(placement, material->color()));
        list.bounds.push_back(box);
        list.transparent.push_back(std::move(item));
        continue;
      }
      const BatchKey key{mesh.get(), part, material->shader(), detail};
      // The offered value is the index a new batch would get; a key already present keeps its old
      // one, and `it` points to the right group either way.
      auto [it, added] = groupOf.try_emplace(key, list.opaque.size());
      if (added) {
        list.opaque.push_back({mesh, part, material->shader(), detail, 0, 0});
        groupInstances.emplace_back();
        groupBounds.emplace_back();
      }
      groupInstances[it->second].push_back(Tinted(placement, material->color()));
      groupBounds[it->second].push_back(box);
    }
  }
  // Nearest first, within each batch and batch by batch, so hidden surfaces fail the depth test
  // before they are shaded.
  std::vector<float> nearest(list.opaque.size());
  for (std::size_t g = 0; g < list.opaque.size(); ++g) {
    std::vector<std::size_t> order(groupInstances[g].size());
    std::vector<float> distance(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      order[i] = i;
      distance[i] = DistanceTo(cameraPosition, groupBounds[g][i].center);
    }
    // Sorts indices rather than the data, so that instances and boxes are copied out in the same
    // order.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return distance[a] < distance[b]; });
    // A group is only created together with its first instance, so front() exists.
    nearest[g] = distance[order.front()];
    list.opaque[g].firstInstance = list.instances.size();
    list.opaque[g].instanceCount = order.size();
    for (std::size_t i : order) {
      list.instances.push_back(groupInstances[g][i]);
      list.bounds.push_back(groupBounds[g][i]);
    }
  }
  std::vector<std::size_t> batchOrder(list.opaque.size());
  for (std::size_t g = 0; g < batchOrder.size(); ++g) batchOrder[g] = g;
  // Only the batches change places; their instances stay put, since each batch carries its own
  // firstInstance.
  std::stable_sort(batchOrder.begin(), batchOrder.end(), [&](std::size_t a, std::size_t b) { return nearest[a] < nearest[b]; });
  std::vector<DrawBatch> sorted;
  sorted.reserve(list.opaque.size());
  for (std::size_t g : batchOrder) sorted.push_back(std::move(list.opaque[g]));
  list.opaque = std::move(sorted);
  if (options.shadowCastersOnly) return list;

  for (const ParticleSystem* system : EnabledList<ParticleSystem>::All()) {
    if (!system->isActiveAndEnabled() || system->particleCount() == 0) continue;
    TransparentItem item;
    item.kind = TransparentItem::Kind::Particles;
    item.particles = system;
    // A positive offset counts the system as nearer, so it is drawn later: at distance 10 with
    // offset 3 it sorts as 7, after an item at 8.
    item.distance = DistanceTo(cameraPosition, system->transform()->position()) - system->renderer.sortOffset;
    list.transparent.push_back(std::move(item));
  }
  for (const LineRenderer* line : EnabledList<LineRenderer>::All()) {
    if (!line->isActiveAndEnabled() || line->positionCount() < 2) continue;
    const std::vector<Vector3> points = line->WorldPositions();
    Vector3 middle(0.0f);
    for (const Vector3& p : points) middle += p;
    TransparentItem item;
    item.kind = TransparentItem::Kind::Line;
    item.line = line;
    item.distance = DistanceTo(cameraPosition, middle / static_cast<float>(points.size()));
    list.transparent.push_back(std::move(item));
  }
  // Being stable, the sort leaves items at equal distance as gathered: meshes in part order, then
  // particles, then lines.
  std::stable_sort(list.transparent.begin(), list.transparent.end(),
                   [](const TransparentItem& a, const TransparentItem& b) { return a.distance > b.distance; });
  return list;
}
