#pragma once
// Inside the physics folder only: the Bullet world behind PhysicsSystem and the records that tie
// the components to Bullet's objects. Records are owned here; components hold a pointer to
// their record while they are in the world, and every record is gone before its component.
//
// Three kinds of Bullet object:
//  - Body: a Rigidbody with the solid colliders that move with it, one compound shape;
//  - Static: a solid collider with no body above it;
//  - Trigger: a trigger collider (it may move with a body, but is its own object so it never
//    pushes anything).

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/hooks.h"
#include "platform/core/layers.h"
#include "platform/core/ref.h"
#include "platform/math/types.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_types.h"

class ConfigurableJoint;
class GameObject;
class PhysicsSystem;
class Rigidbody;
class Transform;
class WheelCollider;
class World;
struct BodyRecord;
struct CapsuleBoxFactories;
struct JointRecord;

struct ColliderRecord {
  Collider* collider = nullptr;
  std::unique_ptr<btCollisionShape> shape;  // null while the geometry cannot make one
  std::unique_ptr<btTriangleMesh> triangles;  // mesh colliders: what the shape reads
  ColliderGeometry::Kind kind = ColliderGeometry::Kind::Box;
  // The built shape in its own frame, for the ray tests that do not go through Bullet.
  Vector3 halfExtents{0.5f};
  float radius = 0.5f;
  float halfHeight = 0.0f;  // capsule: half the straight part
  int axis = 1;             // capsule
  float volume = 0.0f;
  Vector3 builtScale{1.0f};

  BodyRecord* owner = nullptr;  // the Bullet object it is part of
  int child = -1;               // its index in the owner's compound, -1 when it is the owner's own shape
  std::uint32_t seenVersion = 0;
  int layer = 0;
  bool dirty = false;       // attachment to be worked out again
  bool shapeDirty = true;   // shape to be built again
  bool reportedUnusable = false;
  std::size_t index = 0;    // in PhysicsWorld::colliders_
};

struct BodyRecord {
  enum class Kind { Body, Static, Trigger };
  Kind kind = Kind::Static;
  std::uint64_t id = 0;             // creation order: stable pair keys and iteration
  Rigidbody* rigidbody = nullptr;   // Body: its component; Trigger: the body it moves with, or null
  ColliderRecord* single = nullptr; // Static and Trigger: the collider
  std::vector<ColliderRecord*> children;  // Body: the solid colliders that move with it
  std::vector<ColliderRecord*> compoundOrder;  // Body: children with a shape, in compound order
  std::unique_ptr<btCollisionObject> object;   // a btRigidBody for a Body
  std::unique_ptr<btCompoundShape> compound;   // Body
  bool direct = false;  // Body: its one part, centred on the centre of mass, is its shape (no compound)
  Vector3 centerOfMass{0.0f};       // Body: in the object's axes
  std::uint32_t seenVersion = 0;    // Body: the body object's transform version we last saw or wrote
  int layer = 0;
  bool inWorld = false;
  bool dirty = false;               // Body: compound and mass to rebuild
  bool wasActive = false;           // Body: awake when the step began
  bool writeMoveTarget = false;     // kinematic Body: MovePosition/MoveRotation to write back
  Vector3 moveTargetPosition{0.0f};
  Quaternion moveTargetRotation{1, 0, 0, 0};
  Vector3 stepVelocity{0.0f};       // Body: linear velocity going into the last step
  int depth = 0;                    // Body: how many parents its object has
  std::vector<JointRecord*> joints;
  std::size_t index = 0;            // in PhysicsWorld::bodies_

  btRigidBody* body() const { return static_cast<btRigidBody*>(object.get()); }
  /// Body: where part `i` sits in the body's frame.
  btTransform PartFrame(std::size_t i) const {
    return direct ? btTransform::getIdentity() : compound->getChildTransform(static_cast<int>(i));
  }
  bool isDynamic() const;
  /// A Body, or a Trigger that moves with one.
  bool hasBody() const { return rigidbody != nullptr; }
  /// The transform this object follows.
  Transform* poseTransform() const;
};

struct JointRecord {
  ConfigurableJoint* joint = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  BodyRecord* own = nullptr;
  BodyRecord* connected = nullptr;
  bool dirty = true;
  bool reportedNoBody = false;
};

/// One pair of touching objects, kept from step to step to tell enter from stay from exit.
struct ContactPair {
  BodyRecord* a = nullptr;  // a->id < b->id
  BodyRecord* b = nullptr;
  std::int64_t lastStep = 0;
  bool trigger = false;
  Ref<Collider> colliderA;  // the colliders of the latest first contact, named again on exit
  Ref<Collider> colliderB;
};

/// A callback waiting to be delivered after the step.
struct PendingCallback {
  LifecycleHook hook = LifecycleHook::OnCollisionEnter;
  GameObject* receiver = nullptr;
  Collider* other = nullptr;     // trigger callbacks
  Collision collision;           // collision callbacks
  Component* guardSelf = nullptr;   // Enter/Stay are dropped once either side has left
  Component* guardOther = nullptr;
};

// One wheel's ground probe for the current step (filled in phase 1 of UpdateWheels); origin is
// the wheel's centre at full compression (the suspension's mount), the ray starts a radius above.
struct WheelStep {
  WheelCollider* wheel = nullptr;
  BodyRecord* body = nullptr;  // a dynamic body the forces go to, or null
  Vector3 origin{0.0f};
  Vector3 up{0.0f};
  std::optional<RaycastHit> ground;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(PhysicsSystem& system);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Takes in the components already active in `world`.
  void Adopt(World& world);
  /// Lets go of every component (the system is going away).
  void ReleaseAll();

  // --- components ---
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Changed(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Changed(Rigidbody& body);
  void Add(ConfigurableJoint& joint);
  void Remove(ConfigurableJoint& joint);
  void Changed(ConfigurableJoint& joint);
  void Add(WheelCollider& wheel);
  void Remove(WheelCollider& wheel);

  // --- scenes ---
  /// A new Bullet world with every record in it (a scene became active).
  void Recreate(const Vector3& gravity);
  /// The scene is going: its objects leave without exit callbacks.
  void BeginUnload();

  // --- stepping ---
  void Step(float dt);
  std::int64_t stepCount() const { return step_; }
  /// Builds what was added or changed since the last step (queries and steps call it first).
  void Flush();
  /// Moves objects whose transforms changed into place.
  void SyncTransformsIn();

  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& gravity) { gravity_ = gravity; }
  /// The layer collision matrix changed: every object picks up its new filter.
  void RefreshFilters();

  // --- queries (physics_queries.cpp) ---
  struct QueryFilter {
    LayerMask layers;
    bool hitTriggers = true;
    const BodyRecord* ignore = nullptr;  // wheels: their own body
  };
  std::optional<RaycastHit> RaycastNearest(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           const QueryFilter& filter);
  std::vector<RaycastHit> RaycastEvery(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       const QueryFilter& filter);
  std::optional<RaycastHit> SphereCastNearest(const Vector3& origin, float radius, const Vector3& direction,
                                              float maxDistance, const QueryFilter& filter);
  std::vector<Collider*> OverlapSphereAll(const Vector3& centre, float radius, const QueryFilter& filter);

  /// The record of a Bullet object, or null for objects that are not ours.
  static BodyRecord* RecordOf(const btCollisionObject* object);
  /// The collider of a record at a compound child index (Body) or its own (Static, Trigger).
  static ColliderRecord* ColliderAt(const BodyRecord& record, int childIndex);
  /// Whether a collider passes a query's layer and trigger filter.
  static bool Passes(const ColliderRecord& collider, const BodyRecord& owner, const QueryFilter& filter);

 private:
  // --- records (physics_world.cpp, physics_records.cpp) ---
  BodyRecord& NewRecord(BodyRecord::Kind kind);
  void DeleteRecord(BodyRecord& record);
  void AddToWorld(BodyRecord& record);
  void RemoveFromWorld(BodyRecord& record);
  void MarkDirty(ColliderRecord& record);
  void MarkDirty(BodyRecord& record);
  void MarkDirty(JointRecord& record);
  void Resolve(ColliderRecord& record);
  void DetachFromOwner(ColliderRecord& record);
  void PlaceSingle(BodyRecord& record);
  void RebuildBody(BodyRecord& record);
  BodyRecord* BodyAbove(const Collider& collider) const;
  /// A pose with NaN or infinity never reaches Bullet: false, with an error line.
  static bool PoseIsUsable(const Component& component);
  void RemoveJointConstraint(JointRecord& record);
  void BuildJoint(JointRecord& record);

  // --- shapes (shape_builder.cpp) ---
  void BuildShape(ColliderRecord& record);
  btTransform ColliderFrame(const ColliderRecord& record) const;
  btTransform BodyFrame(const BodyRecord& record, const Vector3& position, const Quaternion& rotation) const;

  // --- the step (physics_step.cpp) ---
  void Integrate(float dt);
  void WritePosesBack();
  void UpdateWheels(float dt);  // wheel_simulation.cpp

  // --- contacts (contact_events.cpp) ---
  void FindContacts();
  void AddCallbacks(const ContactPair& pair, LifecycleHook collisionHook, LifecycleHook triggerHook, const btPersistentManifold* manifold,
                    std::vector<PendingCallback>& out) const;
  void AddSideCallbacks(const BodyRecord& self, const BodyRecord& other, bool selfIsBody0, bool trigger, LifecycleHook hook,
                        const btPersistentManifold* manifold, Collider* otherCollider,
                        std::vector<PendingCallback>& out) const;
  /// Ends every pair `ends(pair)` picks, in a stable order, adding their exit callbacks to `out`.
  template <class Ends>
  void EndPairsWhere(Ends ends, std::vector<PendingCallback>& out);
  /// Ends the pairs of a record that is leaving, with exit callbacks (none while unloading).
  void EndPairs(BodyRecord& record);
  void Deliver(std::vector<PendingCallback>& callbacks);

  PhysicsSystem& system_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<CapsuleBoxFactories> capsuleBox_;

  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<WheelCollider*> wheels_;
  // UpdateWheels' per-step scratch, kept so a driving car allocates nothing each step.
  std::vector<WheelStep> wheelSteps_;
  std::unordered_map<const BodyRecord*, int> groundedWheels_;  // grounded wheels per body
  std::vector<ColliderRecord*> dirtyColliders_;
  std::vector<BodyRecord*> dirtyBodies_;
  std::vector<JointRecord*> dirtyJoints_;
  std::vector<BodyRecord*> writeOrder_;  // Body records, parents before children
  bool writeOrderStale_ = true;

  struct PairKeyHash {
    std::size_t operator()(const std::pair<const BodyRecord*, const BodyRecord*>& key) const {
      return std::hash<const void*>()(key.first) * 31u ^ std::hash<const void*>()(key.second);
    }
  };
  std::unordered_map<std::pair<const BodyRecord*, const BodyRecord*>, ContactPair, PairKeyHash> pairs_;

  std::vector<PendingCallback> deferredExits_;  // exits of records that left during a flush
  int addedSinceOptimize_ = 0;  // objects put into the broadphase since its trees were last rebuilt
  std::int64_t optimizeAgainAtStep_ = 0;
  int flushing_ = 0;

  std::uint64_t nextId_ = 1;
  std::int64_t step_ = 0;
  bool unloading_ = false;
};
