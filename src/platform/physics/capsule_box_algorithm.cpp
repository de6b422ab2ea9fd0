/*
 * Runs the exact capsule-box contact as a Bullet collision algorithm. For a pair of these shapes
 * the dispatcher calls a factory, which builds an algorithm in the dispatcher's memory; that
 * algorithm keeps one contact manifold until it is destroyed. Each processCollision takes the
 * capsule's core segment into the box's frame, gets the contacts there and hands them back in
 * world space. The boxFirst flag travels from factory to algorithm and tells which body of the
 * pair is the box.
 */
#include "platform/physics/capsule_box_algorithm.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/capsule_box_contact.h"

namespace {

class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1, bool boxFirst)
      : btActivatingCollisionAlgorithm(info, body0, body1), boxFirst_(boxFirst) {
    // When the dispatcher filters the pair out, manifold_ stays null and the methods below do
    // nothing with it.
    if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject()))
      manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
  }
  ~CapsuleBoxAlgorithm() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& /*info*/, btManifoldResult* result) override {
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    const btCollisionObjectWrapper* capsuleWrap = boxFirst_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = boxFirst_ ? body0 : body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());

    // The capsule's core in the box's frame.
    const btTransform& boxWorld = boxWrap->getWorldTransform();
    const btTransform toBox = boxWorld.inverse() * capsuleWrap->getWorldTransform();
    btVector3 halfAxis(0, 0, 0);
    // Bullet's half height leaves out the caps: a capsule 2 long end to end with radius 0.5 gives
    // 0.5, so the core runs from -0.5 to 0.5.
    halfAxis[capsule->getUpAxis()] = capsule->getHalfHeight();
    const Vector3 a = ToGlm(toBox(-halfAxis));
    const Vector3 b = ToGlm(toBox(halfAxis));
    // The box's faces lie at the half extents with the margin included. The breaking threshold
    // also lets through contacts that are still slightly apart.
    const BoxContacts contacts = CapsuleBoxContacts(a, b, capsule->getRadius(), ToGlm(box->getHalfExtentsWithMargin()),
                                                    manifold_->getContactBreakingThreshold());
    for (int i = 0; i < contacts.count; ++i) {
      const BoxContact& contact = contacts.items[i];
      // A normal is a direction, so only the rotation applies; the point needs the whole
      // transform. With the box first, the point is moved to the capsule's surface: y = 1, normal
      // +y and distance -0.02 give y = 0.98.
      const btVector3 normal = boxWorld.getBasis() * ToBullet(contact.normal);  // toward the capsule
      const btVector3 onBox = boxWorld(ToBullet(contact.pointOnBox));
      // Bullet wants the normal and point on the second object of the pair.
      if (boxFirst_) result->addContactPoint(-normal, onBox + normal * contact.distance, contact.distance);
      else result->addContactPoint(normal, onBox, contact.distance);
    }
    // The manifold keeps points from earlier steps; this drops those that have since drifted
    // apart.
    result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    // A fraction of 1 means no hit before the end of the step.
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

  struct Factory final : btCollisionAlgorithmCreateFunc {
    explicit Factory(bool boxFirst) : boxFirst(boxFirst) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
      // The dispatcher frees this memory itself after running the destructor, so it must come from
      // its own allocator.
      void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
      return new (memory) CapsuleBoxAlgorithm(info, body0, body1, boxFirst);
    }
    bool boxFirst;
  };

 private:
  btPersistentManifold* manifold_ = nullptr;
  bool boxFirst_;
};

}  // namespace

CapsuleBoxFactories::CapsuleBoxFactories()
    : capsuleFirst(std::make_unique<CapsuleBoxAlgorithm::Factory>(false)),
      boxFirst(std::make_unique<CapsuleBoxAlgorithm::Factory>(true)) {}

// Defined here because deleting the factories needs their complete type, which the header only
// forward-declares.
CapsuleBoxFactories::~CapsuleBoxFactories() = default;

void CapsuleBoxFactories::Register(btCollisionDispatcher& dispatcher) const {
  // The dispatcher looks factories up by the ordered pair of shape types, so each order needs its
  // own entry. It gets raw pointers; ownership stays with this struct.
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, capsuleFirst.get());
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, boxFirst.get());
}
