#pragma once
// MeshRenderer: draws the MeshFilter's mesh of its object, sub-mesh i with material i (the last
// material again for sub-meshes beyond the list).

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/fx/bounds.h"
#include "platform/fx/material.h"

template <class T>
class Fields;

class MeshRenderer : public Behaviour {
 public:
  /// Shared materials, one per sub-mesh.
  std::vector<std::shared_ptr<Material>> sharedMaterials;

  ~MeshRenderer() override;

  /// The first material, or nullptr.
  std::shared_ptr<Material> material() const;
  /// Makes `material` the first (the only one when there were none).
  void SetMaterial(std::shared_ptr<Material> material);
  /// The material that sub-mesh `index` is drawn with, or nullptr.
  std::shared_ptr<Material> MaterialFor(std::size_t subMesh) const;
  /// The mesh's box in world space (a box around the moved corners); empty without a mesh.
  Bounds bounds() const;

  static void Describe(Fields<MeshRenderer>& f);
  void OnEnable() override;
  void OnDisable() override;
};
