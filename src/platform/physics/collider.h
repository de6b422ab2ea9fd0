#pragma once
// Collider: the shape an object has for the physics. It collides, is found by queries and, as a
// trigger, reports what enters it instead of blocking it. Colliders on an object with a
// Rigidbody, or on that object's children, move with the body (one compound body); colliders
// with no body above them are static scenery. The object's scale scales the shape. The parts of
// one body collide with others by the body's layer; queries see each part's own layer.

#include <vector>

#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/physics/physics_types.h"

class PhysicsSystem;
class PhysicsWorld;
struct ColliderRecord;

/// A triangle mesh for a MeshCollider: positions in the object's space and three vertex indices
/// per triangle. Kept apart from the render mesh so either can change on its own.
struct MeshColliderSource {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
};

/// What a collider's shape is, in its object's space before scale.
struct ColliderGeometry {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vector3 center{0.0f};
  Vector3 size{1.0f};   // box: full extent along each axis
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule: end to end, caps included
  int direction = 1;    // capsule axis: 0 is x, 1 is y, 2 is z
  const MeshColliderSource* mesh = nullptr;  // mesh: owned by the collider
};

class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  /// A trigger reports OnTriggerEnter/Stay/Exit and lets everything pass through it.
  void SetIsTrigger(bool trigger);
  const PhysicMaterial& material() const { return material_; }
  void SetMaterial(const PhysicMaterial& material);
  /// The body this collider moves with (on its object or the nearest parent), or null.
  Rigidbody* attachedRigidbody() const;

  /// The shape, for the physics system.
  virtual ColliderGeometry geometry() const = 0;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Fields<Collider>& f);

 protected:
  /// The shape's numbers changed: rebuilt before the next step or query.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  PhysicsSystem* system_ = nullptr;  // set while the collider is in a physics world
  ColliderRecord* record_ = nullptr;
  bool isTrigger_ = false;
  PhysicMaterial material_;
};
