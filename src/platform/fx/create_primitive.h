#pragma once
// A new object showing a built-in shape: a MeshFilter with the shared mesh and a MeshRenderer
// with the default material. No collider (add one from physics where needed).

#include <memory>

#include "platform/fx/material.h"
#include "platform/fx/primitive_mesh.h"

class GameObject;

/// Made in the active scene, named after the shape ("Cube"); nullptr for None.
GameObject* CreatePrimitive(PrimitiveType type);
/// The shared plain white lit material new primitives get.
std::shared_ptr<Material> DefaultMaterial();
