#pragma once
// MeshFilter: which mesh an object shows (drawn by the MeshRenderer beside it). In a scene
// file either a mesh asset ("mesh": "meshes/ramp.json") or a built-in shape ("primitive": "Cube").

#include <memory>

#include "platform/core/component.h"
#include "platform/fx/mesh.h"
#include "platform/fx/primitive_mesh.h"

template <class T>
class Fields;

class MeshFilter : public Component {
 public:
  /// The mesh, shared (not copied): change a copy if other filters show the same mesh.
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    primitive_ = PrimitiveType::None;
  }
  /// The built-in shape shown, or None for a mesh of its own.
  PrimitiveType primitive() const { return primitive_; }
  /// Shows the shared mesh of a built-in shape; None changes nothing.
  void SetPrimitive(PrimitiveType type);

  static void Describe(Fields<MeshFilter>& f);

 private:
  std::shared_ptr<Mesh> mesh_;
  PrimitiveType primitive_ = PrimitiveType::None;
};
