#include "player/hook.h"

#include <string>

#include "level/level_manager.h"
#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/character.h"
#include "player/health.h"

namespace {

/// The hit points every form shares, or nullptr without a hub.
Health* FormsHealth() {
  Character* hub = Character::Instance();
  return hub ? hub->myHealth.get() : nullptr;
}

bool NeedsMending(const Health* health) {
  return health && !health->isDead && health->currentHealth < health->startingHealth;
}

}  // namespace

void Hook::Awake() { truckRigidbody = GetComponentInParent<Rigidbody>(); }

void Hook::Start() {
  // The prompt goes to the scene's level manager; a scene without one has no progress line.
  level_ = FindObjectOfType<LevelManager>(true);
  // A level that starts with the trailer in tow has its joint connected to the bike already.
  if (!trailerJoint && truckRigidbody)
    for (ConfigurableJoint* joint : FindObjectsOfType<ConfigurableJoint>(true))
      if (joint->connectedBody() == truckRigidbody.get()) {
        trailerJoint = joint;
        hitchGap_ = HitchGap();
        break;
      }
}

void Hook::OnEnable() {
  StartCoroutine(RestoreHealth());
  // Back from another form: a trailer left behind stays there.
  if (attatched && trailerJoint && trailerJoint->connectedBody() == truckRigidbody.get() &&
      HitchGap() > hitchGap_ + kHitchSlack)
    Dettatch();
}

float Hook::HitchGap() const {
  return glm::length(trailerJoint->transform()->TransformPoint(trailerJoint->anchor()) - transform()->position());
}

// The mending stops with the bike (a disabled hook would otherwise mend twice once enabled again).
void Hook::OnDisable() { StopAllCoroutines(); }

void Hook::Update() {
  if (Input::GetKeyDown(KeyCode::C)) Dettatch();
  if (level_ && level_->Game_Elements.PragressText)
    level_->Game_Elements.PragressText->text = attatched ? std::string() : std::string(kAttachPrompt);
}

void Hook::OnTriggerEnter(Collider* other) {
  if (attatched || !other || !other->CompareTag("Tanker")) return;
  // The trailer backed into is the one hooked, wherever the hook's setting pointed before.
  if (auto* joint = other->GetComponentInParent<ConfigurableJoint>(true)) trailerJoint = joint;
  Attatch();
}

void Hook::Attatch() {
  if (attatched) return;
  if (!trailerJoint) {
    Debug::LogError("Hook " + gameObject()->path() + ": no trailer joint to attach");
    return;
  }
  if (auto* trailer = trailerJoint->GetComponent<Rigidbody>()) trailer->SetConstraints(RigidbodyConstraints::None);
  trailerJoint->SetConnectedBody(truckRigidbody.get());
  hitchGap_ = HitchGap();
  attatched = true;
  OnAttatchTrigger.Invoke(true);
}

void Hook::Dettatch() {
  if (!attatched || !trailerJoint) return;
  Debug::Log("Dettatch");
  // Left on its own wheels, the trailer keeps its nose up.
  if (auto* trailer = trailerJoint->GetComponent<Rigidbody>())
    trailer->SetConstraints(RigidbodyConstraints::FreezeRotationX);
  trailerJoint->SetConnectedBody(nullptr);
  attatched = false;
  OnAttatchTrigger.Invoke(false);
}

void Hook::AwaitTrailer(ConfigurableJoint& joint) {
  if (trailerJoint && trailerJoint->connectedBody()) return;
  trailerJoint = &joint;
  attatched = false;
}

void Hook::Die() {
  if (LevelManager* level = LevelManager::Instance()) level->level_Failed();
}

Routine Hook::RestoreHealth() {
  while (true) {
    // Mending keeps its half-second beat while wounded; a new wound is noticed in the next frame.
    if (!NeedsMending(FormsHealth())) co_await WaitUntil([] { return NeedsMending(FormsHealth()); });
    co_await WaitForSeconds(kHealSeconds);
    if (!NeedsMending(FormsHealth())) continue;
    Character::Instance()->MendSharedHealth(kHealAmount);
  }
}

void Hook::Describe(Fields<Hook>& f) {
  f.Field("trailerJoint", &Hook::trailerJoint);
  f.Field("attatched", &Hook::attatched).Help("false: a trailer waits to be hooked");
  f.ReadOnly("truckRigidbody", &Hook::truckRigidbody);
  f.Method("Attatch", &Hook::Attatch);
  f.Method("Dettatch", &Hook::Dettatch);
}
