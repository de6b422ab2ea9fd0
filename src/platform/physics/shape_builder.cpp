// Bullet shapes from collider geometry, with the object's scale baked in (a scale change rebuilds
// the shape), and the frames that place shapes and bodies in the world.

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/math/conventions.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

// Smallest half extent or radius, in metres, so a collider with zero size or scale still gives
// Bullet a shape with some thickness.
constexpr float kMinDimension = 1e-4f;
// Bullet keeps a collision margin inside boxes; small boxes get a smaller one so they keep their corners.
constexpr float kBoxMargin = 0.04f;

float MaxOf(float a, float b, float c) { return std::max(a, std::max(b, c)); }

// Bullet has a separate class for each capsule axis, with y as the plain one. `straight` is the
// length between the cap centres, not the full height.
std::unique_ptr<btCollisionShape> CapsuleShape(int axis, float radius, float straight) {
  switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, straight);
    case 2: return std::make_unique<btCapsuleShapeZ>(radius, straight);
    default: return std::make_unique<btCapsuleShape>(radius, straight);
  }
}

}  // namespace

void PhysicsWorld::BuildShape(ColliderRecord& record) {
  const Collider& collider = *record.collider;
  const ColliderGeometry geometry = collider.geometry();
  const Vector3 lossy = collider.transform()->lossyScale();
  const Vector3 scale = glm::abs(lossy);
  record.builtScale = lossy;
  record.kind = geometry.kind;
  // The shape goes before the triangles because a Bullet mesh shape points into them without
  // owning them. Pointers to the old shape held elsewhere dangle after this. Dimensions of an
  // earlier kind are not cleared, so read halfExtents, radius and axis only as `kind` allows.
  record.shape.reset();
  record.triangles.reset();
  record.volume = 0;

  switch (geometry.kind) {
    case ColliderGeometry::Kind::Box: {
      const Vector3 half = glm::max(glm::abs(geometry.size) * scale * 0.5f, Vector3(kMinDimension));
      auto box = std::make_unique<btBoxShape>(ToBullet(half));
      // A half extent of 0.5 gets the full 0.04, while one of 0.1 gets 0.02.
      box->setMargin(std::min(kBoxMargin, 0.2f * std::min(half.x, std::min(half.y, half.z))));
      record.halfExtents = half;
      record.volume = 8.0f * half.x * half.y * half.z;
      record.shape = std::move(box);
      break;
    }
    case ColliderGeometry::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest scale wins: radius 0.5 under scale (1, 3, 2)
      // becomes 1.5.
      const float radius = std::max(std::abs(geometry.radius) * MaxOf(scale.x, scale.y, scale.z), kMinDimension);
      record.radius = radius;
      record.volume = 4.0f / 3.0f * Math::PI * radius * radius * radius;
      record.shape = std::make_unique<btSphereShape>(radius);
      break;
    }
    case ColliderGeometry::Kind::Capsule: {
      const int axis = std::clamp(geometry.direction, 0, 2);
      const int across1 = (axis + 1) % 3, across2 = (axis + 2) % 3;
      const float radius =
          std::max(std::abs(geometry.radius) * std::max(scale[across1], scale[across2]), kMinDimension);
      // The height includes both caps: height 2 with radius 0.5 leaves a straight part of 1. If
      // the caps use up the height, this is 0 and the capsule becomes a sphere.
      const float straight = std::max(std::abs(geometry.height) * scale[axis] - 2.0f * radius, 0.0f);
      record.axis = axis;
      record.radius = radius;
      record.halfHeight = straight * 0.5f;
      // A cylinder plus the two caps, which together make one full sphere.
      record.volume = Math::PI * radius * radius * (straight + 4.0f / 3.0f * radius);
      record.shape = CapsuleShape(axis, radius, straight);
      break;
    }
    case ColliderGeometry::Kind::Mesh: {
      const MeshColliderSource* mesh = geometry.mesh;
      auto triangles = std::make_unique<btTriangleMesh>();
      std::size_t skipped = 0;
      if (mesh) {
        const auto count = static_cast<int>(mesh->vertices.size());
        // Written as i + 2 < size so that an empty list cannot wrap below zero and one or two
        // leftover indices are ignored.
        for (std::size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
          const int a = mesh->triangles[i], b = mesh->triangles[i + 1], c = mesh->triangles[i + 2];
          if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++skipped;
            continue;
          }
          // Uses the signed scale, unlike the other kinds, so a negative scale mirrors the mesh.
          triangles->addTriangle(ToBullet(mesh->vertices[static_cast<std::size_t>(a)] * lossy),
                                 ToBullet(mesh->vertices[static_cast<std::size_t>(b)] * lossy),
                                 ToBullet(mesh->vertices[static_cast<std::size_t>(c)] * lossy));
        }
      }
      // reportedUnusable is not reset on a rebuild, so repeated scale changes do not repeat the
      // warning.
      if (skipped > 0 && !record.reportedUnusable) {
        Debug::LogWarning("MeshCollider on " + collider.gameObject()->path() + ": " + std::to_string(skipped) +
                        " triangle(s) name vertices that do not exist; they are left out");
        record.reportedUnusable = true;
      }
      // Leaves record.shape null with volume 0, so users of the record must expect a missing
      // shape.
      if (triangles->getNumTriangles() == 0) break;  // nothing to collide with
      record.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
      // Moving the unique_ptr keeps the triangle mesh at the same address, so the pointer inside
      // the shape stays valid.
      record.triangles = std::move(triangles);
      break;
    }
  }
  // Leads from a Bullet shape back to its record. The record must therefore stay at this address
  // for as long as the shape is in use.
  if (record.shape) record.shape->setUserPointer(&record);
}

btTransform PhysicsWorld::ColliderFrame(const ColliderRecord& record) const {
  const Transform* transform = record.collider->transform();
  const Quaternion rotation = transform->rotation();
  // Mesh vertices are already relative to the object's origin, so no centre is applied. Scale is
  // left out of both frames because BuildShape has put it into the shape.
  if (record.kind == ColliderGeometry::Kind::Mesh) return ToBullet(transform->position(), rotation);
  return ToBullet(transform->TransformPoint(record.collider->geometry().center), rotation);
}

btTransform PhysicsWorld::BodyFrame(const BodyRecord& record, const Vector3& position,
                                    const Quaternion& rotation) const {
  // Bullet places a body by its centre of mass, so the object's origin is shifted by the rotated
  // offset. Reading a pose back needs the opposite shift.
  return ToBullet(position + rotation * record.centerOfMass, rotation);
}
