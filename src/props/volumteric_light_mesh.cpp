/*
 * Keeps a beam mesh matched to a spot light. Start settles which filter and light to use and
 * creates the mesh; Update refills that mesh from the light's current values and hands it to the
 * filter. If Start finds either one missing, no mesh is made and Update does nothing.
 */
#include "props/volumteric_light_mesh.h"

#include <cmath>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

void VolumtericLightMesh::BuildBeam(Mesh& mesh, float spotAngle, float range, const Color& color, float maxOpacity) {
  // Half the side of the far square: an angle of 90 and a range of 10 give tan(45°) * 10 = 10.
  const float h = std::tan(spotAngle * 0.5f * kDegreesToRadians) * range;
  const Color apex{color.r, color.g, color.b, color.a * maxOpacity};
  const Color far{color.r, color.g, color.b, 0};
  mesh.SetVertices({{0, 0, 0}, {h, h, range}, {-h, h, range}, {-h, -h, range}, {h, -h, range}});
  mesh.SetColors({apex, far, far, far, far});
  // Each triangle joins the apex, vertex 0, to two neighbouring far corners; the last one wraps
  // from corner 4 back to corner 1.
  mesh.SetTriangles({0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1});
}

void VolumtericLightMesh::Start() {
  if (!filter) filter = GetComponent<MeshFilter>();
  if (!_light) _light = GetComponent<Light>();
  if (!filter || !_light) {
    Debug::LogError("VolumtericLightMesh: " + gameObject()->path() + " needs a light and a mesh filter for its beam");
    return;
  }
  _light->type = LightType::Spot;
  _mesh = std::make_shared<Mesh>("Light beam");
}

void VolumtericLightMesh::Update() {
  if (!_mesh || !filter || !_light) return;
  BuildBeam(*_mesh, _light->spotAngle, _light->range, _light->color, maxOpacity);
  // The filter is given the mesh only when it holds another one, since the rebuild happens in
  // place.
  if (filter->mesh() != _mesh) filter->SetMesh(_mesh);
}

void VolumtericLightMesh::Describe(Fields<VolumtericLightMesh>& f) {
  f.Field("filter", &VolumtericLightMesh::filter).Help("this object's mesh filter when empty");
  f.Field("_light", &VolumtericLightMesh::_light).Help("this object's light when empty");
  f.Field("maxOpacity", &VolumtericLightMesh::maxOpacity).Range(0, 1).Help("apex opacity, times the light's alpha");
}
