/*
 * Finds the trailer's body on waking and, at each enable with waitsForHook set, hands the
 * trailer's joint to the hook that the player's hub holds.
 */
#include "player/tanker.h"

#include "platform/content/registry.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigidbody.h"
#include "player/character.h"
#include "player/hook.h"

void Tanker::Awake() { tankerBody = GetComponentInParent<Rigidbody>(); }

void Tanker::OnEnable() {
  if (!waitsForHook) return;
  Character* hub = Character::Instance();
  Hook* hook = hub ? hub->truckHook.get() : nullptr;
  // With no hub, hook or joint the offer is dropped, and it is made again only at the next enable.
  if (auto* joint = GetComponentInParent<ConfigurableJoint>(); hook && joint) hook->AwaitTrailer(*joint);
}

void Tanker::Describe(Fields<Tanker>& f) {
  f.ReadOnly("tankerBody", &Tanker::tankerBody);
  f.Field("waitsForHook", &Tanker::waitsForHook).Help("stands waiting for the player's tow hook");
}
