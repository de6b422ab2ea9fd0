/*
 * Merges child meshes in two passes. The first walks the mesh filters, files each sub-mesh under
 * its material with a matrix into the combiner's space, and switches the source renderer off. The
 * second turns each material's list into one mesh and puts it on a holder object. The order
 * matters because the combiner's own filter and renderer can be a source in the first pass and the
 * holder in the second.
 */
#include "props/combine_children.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/material.h"
#include "platform/fx/mesh_combine.h"
#include "platform/fx/mesh_filter.h"
#include "platform/fx/mesh_renderer.h"

namespace {

// The pieces drawn with one material, in the order the materials were first met.
using MaterialPieces = std::vector<std::pair<std::shared_ptr<Material>, std::vector<CombineInstance>>>;

// Finds the list for a material by comparing pointers, so two equal but separate materials stay
// apart. The returned reference points into the table and may dangle once another material is
// added, so use it at once.
std::vector<CombineInstance>& PiecesFor(MaterialPieces& table, const std::shared_ptr<Material>& material) {
  const auto found = std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == material; });
  if (found != table.end()) return found->second;
  return table.emplace_back(material, std::vector<CombineInstance>{}).second;
}

// Reuses a component the object already has, so a combiner with its own filter and renderer does
// not get a second pair.
template <class T>
T* Ensure(GameObject& object) {
  if (T* existing = object.GetComponent<T>()) return existing;
  return object.AddComponent<T>();
}

}  // namespace

void CombineChildren::Start() {
  // Gather every enabled piece, placed in the combiner's own space, by material.
  const Matrix4x4 worldToLocal = transform()->worldToLocalMatrix();
  MaterialPieces table;
  for (MeshFilter* filter : gameObject()->GetComponentsInChildren<MeshFilter>()) {
    MeshRenderer* renderer = filter->GetComponent<MeshRenderer>();
    const std::shared_ptr<Mesh>& mesh = filter->mesh();
    if (!renderer || !renderer->enabled() || !mesh) continue;
    // Read from right to left: piece space to world, then world to combiner. A piece at x = 12
    // under an unrotated, unscaled combiner at x = 10 lands at x = 2.
    const Matrix4x4 placement = worldToLocal * filter->transform()->localToWorldMatrix();
    const std::size_t lastSubMesh = mesh->subMeshCount() - 1;
    // With 2 sub-meshes and 3 materials, the indices used are 0, 1 and 1.
    for (std::size_t i = 0; i < renderer->sharedMaterials.size(); ++i)
      PiecesFor(table, renderer->sharedMaterials[i]).push_back({mesh, std::min(i, lastSubMesh), placement});
    renderer->SetEnabled(false);
  }

  // One combined mesh per material: on the combiner itself when there is one material.
  for (const auto& [material, pieces] : table) {
    std::shared_ptr<Mesh> combined = CombineMeshes(pieces, generateTriangleStrips);
    GameObject* holder = gameObject();
    if (table.size() != 1) {
      holder = CreateGameObject("Combined mesh");
      holder->SetLayer(gameObject()->layer());  // drawn and culled as the scenery it stands for
      holder->transform()->SetParent(transform(), false);
      // The identity transform keeps the vertices in place, since they are already in the
      // combiner's space.
      holder->transform()->SetLocalPosition({0, 0, 0});
      holder->transform()->SetLocalRotation({1, 0, 0, 0});
      holder->transform()->SetLocalScale({1, 1, 1});
    }
    Ensure<MeshFilter>(*holder)->SetMesh(std::move(combined));
    MeshRenderer* renderer = Ensure<MeshRenderer>(*holder);
    renderer->sharedMaterials = {material};
    // Needed when the holder is the combiner itself, whose renderer the first pass may have
    // switched off.
    renderer->SetEnabled(true);
  }
}

void CombineChildren::Describe(Fields<CombineChildren>& f) {
  f.Field("generateTriangleStrips", &CombineChildren::generateTriangleStrips);
}
