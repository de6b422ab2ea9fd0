// Ray casts, sphere casts and overlaps. Rays walk Bullet's broadphase and test each candidate
// shape exactly (ray_primitives.h), falling back to Bullet for triangle meshes; sphere casts and
// overlaps use Bullet's sweep and contact tests. Every test filters per collider, so a compound
// body's parts keep their own layers.

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/finite_check.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_primitives.h"
#include "platform/physics/rigidbody.h"

namespace {

// Rays longer than this are cut (an "infinite" ray still needs an end for the broadphase).
constexpr float kQueryReach = 1e5f;
// The broadphase's own ray test excludes its far end; ours includes it, so the walk goes a hair further.
float WalkLength(float length) { return length * (1.0f + 1e-6f) + 1e-4f; }

// One hit before it becomes a RaycastHit. In ray walks distance is a world length, but
// SphereCastNearest keeps a fraction of the sweep in it until the end.
struct ShapeHit {
  float distance = 0.0f;
  Vector3 normal{0.0f};
  ColliderRecord* collider = nullptr;
  const BodyRecord* owner = nullptr;
};

/// The radius of a sphere round the shape's centre that holds all of it (infinite for meshes).
float BoundingRadius(const ColliderRecord& collider) {
  // Half extents (1, 2, 2) give 3; a capsule of radius 0.5 and half height 1 gives 1.5, since its
  // round caps lie beyond the half height.
  switch (collider.kind) {
    case ColliderGeometry::Kind::Box: return glm::length(collider.halfExtents);
    case ColliderGeometry::Kind::Sphere: return collider.radius;
    case ColliderGeometry::Kind::Capsule: return collider.radius + collider.halfHeight;
    case ColliderGeometry::Kind::Mesh: break;
  }
  return BT_LARGE_FLOAT;
}

// One collider's exact hit, in world space.
std::optional<ShapeHit> TestCollider(ColliderRecord& collider, const btCollisionObject& object,
                                     const btTransform& shapeWorld, const btVector3& origin, const btVector3& direction,
                                     float maxDistance) {
  // The ray is carried into the shape's frame instead of the shape into the world. The basis is a
  // rotation, which keeps lengths, so the distance found there holds in the world too.
  const btMatrix3x3& basis = shapeWorld.getBasis();
  const Vector3 localOrigin = ToGlm(shapeWorld.invXform(origin));
  const Vector3 localDirection = ToGlm(direction * basis);  // the transposed basis: into the shape's axes
  std::optional<PrimitiveHit> hit;
  switch (collider.kind) {
    case ColliderGeometry::Kind::Box: hit = RayBox(localOrigin, localDirection, collider.halfExtents, maxDistance); break;
    case ColliderGeometry::Kind::Sphere: hit = RaySphere(localOrigin, localDirection, collider.radius, maxDistance); break;
    case ColliderGeometry::Kind::Capsule:
      hit = RayCapsule(localOrigin, localDirection, collider.radius, collider.halfHeight, collider.axis, maxDistance);
      break;
    case ColliderGeometry::Kind::Mesh: {
      struct Nearest final : btCollisionWorld::RayResultCallback {
        btVector3 normal{0, 0, 0};
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
          // Bullet may report several triangles; only a nearer one replaces the hit, and the
          // returned fraction tells Bullet where to cut the rest of the ray.
          if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            normal = normalInWorldSpace ? result.m_hitNormalLocal
                                        : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            m_collisionObject = result.m_collisionObject;
          }
          return m_closestHitFraction;
        }
      } nearest;
      const btTransform from(btQuaternion::getIdentity(), origin);
      // Bullet reports hits as a fraction of this segment: 0.25 with maxDistance 40 is a distance
      // of 10.
      const btTransform to(btQuaternion::getIdentity(), origin + direction * maxDistance);
      btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object), collider.shape.get(), shapeWorld,
                                      nearest);
      if (!nearest.hasHit()) return std::nullopt;
      // The owner stays null here and is filled in by Offer, before the visitor sees the hit.
      return ShapeHit{nearest.m_closestHitFraction * maxDistance, glm::normalize(ToGlm(nearest.normal)), &collider,
                      nullptr};
    }
  }
  if (!hit) return std::nullopt;
  // The normal was found in the shape's axes and is turned back into the world.
  return ShapeHit{hit->distance, ToGlm(basis * ToBullet(hit->normal)), &collider, nullptr};
}

// Walks the broadphase along the ray and hands every hit on a collider that passes the filter to
// the visitor, which also says how far a hit may still be to matter (`reach()`).
template <class Visitor>
class RayWalk final : public btBroadphaseRayCallback {
 public:
  // Fills the fields the broadphase reads for its box tests. The direction must be of unit length,
  // because m_lambda_max is a length along it. For (0, -1, 0) the inverse is (BT_LARGE_FLOAT, -1,
  // BT_LARGE_FLOAT) and the signs are 0, 1, 0; the large value stands in for a division by zero.
  RayWalk(const Vector3& origin, const Vector3& direction, float length, const PhysicsWorld::QueryFilter& filter,
          Visitor& visitor)
      : origin_(ToBullet(origin)), direction_(ToBullet(direction)), length_(length), filter_(filter), visitor_(visitor) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
    }
    m_lambda_max = WalkLength(length);
  }

  /// Walks the broadphase from the origin along the whole ray.
  void Run(btBroadphaseInterface& broadphase) {
    broadphase.rayTest(origin_, origin_ + direction_ * WalkLength(length_), *this);
  }

  // Called for each object whose box the ray may cross, in no order to rely on. It does not stop
  // at the first hit, since a later object may have a nearer one; Offer drops those too far away.
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    BodyRecord* record = PhysicsWorld::RecordOf(object);
    if (!record) return true;
    if (record->kind == BodyRecord::Kind::Body) {
      const btTransform& bodyWorld = object->getWorldTransform();
      // PartFrame(i) belongs to compoundOrder[i], so both must be read with the same index.
      for (std::size_t i = 0; i < record->compoundOrder.size(); ++i) {
        ColliderRecord& collider = *record->compoundOrder[i];
        if (!PhysicsWorld::Passes(collider, *record, filter_)) continue;
        // For a direct record the body's transform already places the shape; otherwise the part's
        // frame is applied on top.
        Offer(collider, *record, *object, record->direct ? bodyWorld : bodyWorld * record->PartFrame(i));
      }
    } else if (record->single->shape && PhysicsWorld::Passes(*record->single, *record, filter_)) {
      Offer(*record->single, *record, *object, object->getWorldTransform());
    }
    return true;
  }

 private:
  void Offer(ColliderRecord& collider, const BodyRecord& owner, const btCollisionObject& object,
             const btTransform& shapeWorld) {
    // Cheap rejects first: the ray misses the shape's bounding sphere, or reaches it too late.
    const float bound = BoundingRadius(collider);
    if (bound < BT_LARGE_FLOAT) {
      // By Pythagoras: a centre 10 ahead and 3 to the side has length2 109, and 109 - 100 = 9
      // exceeds a bound of 2 squared, so it is a miss. This too needs a unit direction.
      const btVector3 toCentre = shapeWorld.getOrigin() - origin_;
      const float along = toCentre.dot(direction_);
      if (toCentre.length2() - along * along > bound * bound) return;
      // With along 10 and bound 2 the shape begins at 8 at the earliest, so a hit already found at
      // 7 rules it out.
      if (along - bound > std::min(length_, visitor_.reach())) return;
    }
    // Shortened to the best hit so far, which spares the exact test work on parts that cannot win.
    const float length = std::min(length_, visitor_.reach());
    if (std::optional<ShapeHit> hit = TestCollider(collider, object, shapeWorld, origin_, direction_, length)) {
      hit->owner = &owner;
      visitor_.Visit(*hit);
    }
  }

  btVector3 origin_, direction_;
  float length_;
  // References to the caller's filter and visitor, which must outlive the walk.
  const PhysicsWorld::QueryFilter& filter_;
  Visitor& visitor_;
};

// Expects a unit direction and a distance in world units; the hit point is computed from the two.
RaycastHit ToHit(const ShapeHit& shape, const Vector3& origin, const Vector3& direction) {
  RaycastHit hit;
  hit.distance = shape.distance;
  hit.point = origin + direction * shape.distance;
  hit.normal = shape.normal;
  hit.collider = shape.collider->collider;
  hit.rigidbody = shape.owner->rigidbody;
  // With a rigidbody the hit reports the body's transform, even when the collider sits on another
  // object; otherwise the collider's own.
  hit.transform = hit.rigidbody ? hit.rigidbody->transform() : hit.collider->transform();
  return hit;
}

bool Usable(const Vector3& origin, const Vector3& direction, float maxDistance) {
  // A direction shorter than about 1e-10 is refused, because normalizing a zero vector would give
  // NaN.
  return IsFinite(origin) && IsFinite(direction) && glm::dot(direction, direction) > 1e-20f &&
         maxDistance >= 0;  // NaN fails too
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::RaycastNearest(const Vector3& origin, const Vector3& direction,
                                                       float maxDistance, const QueryFilter& filter) {
  if (!Usable(origin, direction, maxDistance)) return std::nullopt;
  // Pending collider changes go in first, so the walk sees colliders added since the last step.
  Flush();
  const Vector3 unit = glm::normalize(direction);
  // An infinite maxDistance becomes 1e5 here, which keeps the ray's end point finite.
  const float length = std::min(maxDistance, kQueryReach);
  // Keeps the nearest hit; nothing beyond it can matter any more.
  struct Nearest {
    std::optional<ShapeHit> best;
    // Shrinks with each nearer hit; before the first hit it sets no limit beyond the ray's length.
    float reach() const { return best ? best->distance : BT_LARGE_FLOAT; }
    void Visit(const ShapeHit& hit) {
      // At equal distance the lower owner id wins, so the answer between two bodies does not hang
      // on the order of the broadphase walk.
      if (!best || hit.distance < best->distance || (hit.distance == best->distance && hit.owner->id < best->owner->id))
        best = hit;
    }
  } nearest;
  RayWalk<Nearest> walk(origin, unit, length, filter, nearest);
  walk.Run(*broadphase_);
  if (!nearest.best) return std::nullopt;
  return ToHit(*nearest.best, origin, unit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastEvery(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                   const QueryFilter& filter) {
  std::vector<RaycastHit> hits;
  if (!Usable(origin, direction, maxDistance)) return hits;
  Flush();
  const Vector3 unit = glm::normalize(direction);
  const float length = std::min(maxDistance, kQueryReach);
  struct Every {
    std::vector<ShapeHit> found;
    // No hit may shorten the ray, since those behind it are wanted too.
    float reach() const { return BT_LARGE_FLOAT; }
    void Visit(const ShapeHit& hit) { found.push_back(hit); }
  } every;
  RayWalk<Every> walk(origin, unit, length, filter, every);
  walk.Run(*broadphase_);
  std::vector<ShapeHit>& found = every.found;
  std::sort(found.begin(), found.end(), [](const ShapeHit& a, const ShapeHit& b) {
    // Ties go by owner id, then by collider index within one owner, so equal distances still give
    // a fixed order.
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.owner->id != b.owner->id ? a.owner->id < b.owner->id : a.collider->index < b.collider->index;
  });
  hits.reserve(found.size());
  for (const ShapeHit& hit : found) hits.push_back(ToHit(hit, origin, unit));
  return hits;
}

namespace {

// Whether any collider of an object could pass the filter (lets Bullet skip the object early).
bool AnyPasses(const BodyRecord& record, const PhysicsWorld::QueryFilter& filter) {
  if (record.kind != BodyRecord::Kind::Body) return record.single->shape && PhysicsWorld::Passes(*record.single, record, filter);
  for (const ColliderRecord* collider : record.compoundOrder)
    if (PhysicsWorld::Passes(*collider, record, filter)) return true;
  return false;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::SphereCastNearest(const Vector3& origin, float radius, const Vector3& direction,
                                                          float maxDistance, const QueryFilter& filter) {
  // Written as a negation so that a NaN radius fails along with zero and negative ones.
  if (!Usable(origin, direction, maxDistance) || !(radius > 0)) return std::nullopt;
  Flush();
  const Vector3 unit = glm::normalize(direction);
  const float length = std::min(maxDistance, kQueryReach);

  struct Nearest final : btCollisionWorld::ConvexResultCallback {
    const QueryFilter* filter = nullptr;
    std::optional<ShapeHit> best;
    btVector3 point{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const BodyRecord* record = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      // A coarse test for the whole object. A compound may pass because of another part, so
      // addSingleResult checks the collider actually met once more.
      return record && AnyPasses(*record, *filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
      const BodyRecord* record = RecordOf(result.m_hitCollisionObject);
      // Returning the unchanged fraction ignores this result without shortening the sweep.
      if (!record) return m_closestHitFraction;
      // Handed to ColliderAt as the child index; -1 when Bullet gives no shape information.
      const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
      ColliderRecord* collider = PhysicsWorld::ColliderAt(*record, index);
      // Touching where it starts is an overlap, not a hit.
      if (!collider || !Passes(*collider, *record, *filter) || result.m_hitFraction <= 1e-6f) return m_closestHitFraction;
      // The test of best lets a first hit at exactly fraction 1 count, so the end of the sweep is
      // included.
      if (best && result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = result.m_hitFraction;
      const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                  : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                        result.m_hitNormalLocal;
      best = ShapeHit{result.m_hitFraction, glm::normalize(ToGlm(normal)), collider, record};
      point = result.m_hitPointLocal;
      return m_closestHitFraction;
    }
  } nearest;
  nearest.filter = &filter;
  btSphereShape sphere(radius);
  world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), ToBullet(origin)),
                          btTransform(btQuaternion::getIdentity(), ToBullet(origin + unit * length)), nearest);
  if (!nearest.best) return std::nullopt;
  RaycastHit hit = ToHit(*nearest.best, origin, unit);
  // ToHit took the fraction for a length, so distance and point are both replaced: a fraction of
  // 0.25 on a sweep of 20 gives 5, and the point becomes the place of contact, not the sphere's
  // centre.
  hit.distance = nearest.best->distance * length;
  hit.point = ToGlm(nearest.point);
  return hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphereAll(const Vector3& centre, float radius, const QueryFilter& filter) {
  std::vector<Collider*> found;
  // A radius of zero is allowed, a negative or NaN one finds nothing.
  if (!(radius >= 0) || !IsFinite(centre)) return found;
  Flush();
  // A zero radius is raised to 1e-4, so asking about a single point still has a small sphere to
  // test with.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // Lives only for this call and is not added to the world.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));

  struct Gather final : btCollisionWorld::ContactResultCallback {
    const QueryFilter* filter = nullptr;
    const btCollisionObject* probe = nullptr;
    std::vector<ColliderRecord*> colliders;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const BodyRecord* record = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return record && AnyPasses(*record, *filter);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
      // A positive distance is a gap; exactly 0 still counts as touching.
      if (point.getDistance() > 0) return 0;
      // Bullet may pass the probe as either object, so the other wrapper and its index are picked
      // to match.
      const bool probeFirst = wrap0->getCollisionObject() == probe;
      const BodyRecord* record = RecordOf((probeFirst ? wrap1 : wrap0)->getCollisionObject());
      if (!record) return 0;
      ColliderRecord* collider = PhysicsWorld::ColliderAt(*record, probeFirst ? index1 : index0);
      // A collider can report several contact points, so it is added only if not yet in the list.
      if (collider && Passes(*collider, *record, *filter) &&
          std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
        colliders.push_back(collider);
      return 0;
    }
  } gather;
  gather.filter = &filter;
  gather.probe = &probe;
  world_->contactTest(&probe, gather);
  // Contacts arrive in Bullet's order; sorting by owner id and then child makes the result
  // repeatable.
  std::sort(gather.colliders.begin(), gather.colliders.end(), [](const ColliderRecord* a, const ColliderRecord* b) {
    return a->owner->id != b->owner->id ? a->owner->id < b->owner->id : a->child < b->child;
  });
  for (ColliderRecord* collider : gather.colliders) found.push_back(collider->collider);
  return found;
}
