/*
 * Assembles a drawable object for a built-in shape: a named object, then its mesh, then a renderer
 * with the one shared material.
 */
#include "platform/fx/create_primitive.h"

#include "platform/core/world.h"
#include "platform/fx/mesh_filter.h"
#include "platform/fx/mesh_renderer.h"

namespace {

const char* NameOf(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
    case PrimitiveType::Wedge: return "Wedge";
    case PrimitiveType::Tabletop: return "Tabletop";
    // With no default label, a compiler can warn when a new shape has no name here.
    case PrimitiveType::None: break;
  }
  return "None";
}

}  // namespace

std::shared_ptr<Material> DefaultMaterial() {
  // Made on the first call and then kept. Recolouring it changes every object still using it, so
  // give an object its own material before changing its colour.
  static const auto material = std::make_shared<Material>(ShaderKind::OpaqueLit, Color::white(), "Default");
  return material;
}

GameObject* CreatePrimitive(PrimitiveType type) {
  // Tested before anything is created, so None leaves no empty object in the scene.
  if (type == PrimitiveType::None) return nullptr;
  GameObject* object = CreateGameObject(NameOf(type));
  object->AddComponent<MeshFilter>()->SetPrimitive(type);
  object->AddComponent<MeshRenderer>()->SetMaterial(DefaultMaterial());
  return object;
}
