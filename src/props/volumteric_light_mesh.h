#pragma once
// VolumtericLightMesh: the visible beam of a spot light. A four-sided open pyramid, apex at the
// light, far end the square around the light's cone at its range, in the light's colour fading
// from maxOpacity at the apex to nothing at the far end (drawn with a vertex-colour transparent
// material from the scene). Rebuilt every frame from the light's angle, range and colour into one
// mesh that is kept and reused, so the number of meshes never grows.

#include <memory>

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/fx/light.h"
#include "platform/fx/mesh.h"
#include "platform/fx/mesh_filter.h"

template <class T>
class Fields;

class VolumtericLightMesh : public Script {
 public:
  /// Receives the beam; the mesh filter of this object when not set.
  Ref<MeshFilter> filter;
  /// The light shown; the light of this object when not set. Made a spot light.
  Ref<Light> _light;
  /// Opacity at the apex, as a factor of the light colour's alpha.
  float maxOpacity = 0.25f;
  /// The beam mesh, made once and rebuilt in place.
  std::shared_ptr<Mesh> _mesh;

  void Start() override;
  void Update() override;

  /// Writes the beam of a spot light into `mesh`: 5 vertices, 4 side triangles, no cap.
  static void BuildBeam(Mesh& mesh, float spotAngle, float range, const Color& color, float maxOpacity);

  static void Describe(Fields<VolumtericLightMesh>& f);
};
