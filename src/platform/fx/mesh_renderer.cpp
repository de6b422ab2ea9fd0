/*
 * Keeps the renderer in the list of enabled ones, picks the material for each sub-mesh and works
 * out the world box from the MeshFilter on the same object.
 */
#include "platform/fx/mesh_renderer.h"

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/enabled_list.h"
#include "platform/fx/mesh_filter.h"

// Leaves here too, so that the list cannot keep a pointer to a destroyed renderer.
MeshRenderer::~MeshRenderer() { EnabledList<MeshRenderer>::Leave(this); }

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
  f.Field("materials", &MeshRenderer::sharedMaterials).Help("one material per sub-mesh");
}

void MeshRenderer::OnEnable() { EnabledList<MeshRenderer>::Join(this); }
void MeshRenderer::OnDisable() { EnabledList<MeshRenderer>::Leave(this); }

std::shared_ptr<Material> MeshRenderer::material() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(material));
  else sharedMaterials.front() = std::move(material);
}

std::shared_ptr<Material> MeshRenderer::MaterialFor(std::size_t subMesh) const {
  if (sharedMaterials.empty()) return nullptr;
  // With 2 materials, sub-mesh 5 gets material 1. The check for an empty list must come first, as
  // size() - 1 would wrap around at 0.
  return sharedMaterials[std::min(subMesh, sharedMaterials.size() - 1)];
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->mesh() || filter->mesh()->vertices().empty()) return {};
  const Bounds local = filter->mesh()->bounds();
  const Matrix4x4& toWorld = transform()->localToWorldMatrix();
  Bounds world;
  bool first = true;
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of corner choose the sides in x, y and z: corner 5 gives (1, -1, 1).
    const Vector3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
    const Vector3 p = Vector3(toWorld * Vector4(local.center + sign * local.extents, 1.0f));
    // The first corner starts the box as a single point, so the default value of world does not
    // become part of it.
    if (first) world = {p, Vector3(0.0f)};
    else world.Encapsulate(p);
    first = false;
  }
  return world;
}
