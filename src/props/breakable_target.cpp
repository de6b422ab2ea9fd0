/*
 * Carries a target through its single change from whole to broken. Death arrives through Die,
 * which hands over to Break, and Break can also be called by name without any death. The broken
 * flag is the gate: the first call sets it and goes on to swap the models, throw the pieces, play
 * the effects and report the objective.
 */
#include "props/breakable_target.h"

#include "core/sound_manager.h"
#include "level/level_manager.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/health.h"

void BreakableTarget::Describe(Fields<BreakableTarget>& f) {
  f.Field("countsAsObjective", &BreakableTarget::countsAsObjective).Help("breaking it reports one objective");
  f.Field("intactModel", &BreakableTarget::intactModel).Help("shown until it breaks");
  f.Field("brokenModel", &BreakableTarget::brokenModel).Help("inactive pieces with bodies, shown when it breaks");
  f.Field("hitCollider", &BreakableTarget::hitCollider).Help("switched off when it breaks");
  f.Field("breakEffect", &BreakableTarget::breakEffect);
  f.Field("breakForce", &BreakableTarget::breakForce).Min(0).Unit("N");
  f.Field("breakRadius", &BreakableTarget::breakRadius).Min(0);
  f.Field("breakOffset", &BreakableTarget::breakOffset).Help("blast centre in front of the hit collider");
  f.Field("breakLift", &BreakableTarget::breakLift);
  f.Field("debrisSeconds", &BreakableTarget::debrisSeconds).Min(0).Unit("s").Help("0 keeps the pieces");
  f.ReadOnly("broken", &BreakableTarget::broken);
  f.Method("Break", &BreakableTarget::Break);
}

void BreakableTarget::Awake() {
  if (!GetComponent<Health>())
    Debug::LogError("BreakableTarget on '" + gameObject()->path() + "' has no Health on its object: shots cannot break it");
}

void BreakableTarget::Die() { Break(); }

void BreakableTarget::Break() {
  if (broken) return;
  // Set before the steps below, so another call, even one they cause, stops at the guard and the
  // objective is reported once at most.
  broken = true;

  if (hitCollider) hitCollider->SetEnabled(false);
  if (intactModel) intactModel->SetActive(false);
  // A missing broken model only skips the pieces; the effect, the sound and the objective report
  // still follow.
  ThrowPieces();
  if (breakEffect) breakEffect->Play();
  if (SoundManager* sounds = SoundManager::Instance()) SoundManager::PlayEffect(sounds->Blast);

  if (countsAsObjective)
    if (LevelManager* level = LevelManager::Instance()) level->ReportObjective();
}

void BreakableTarget::ThrowPieces() {
  if (!brokenModel) return;
  // The pieces must be active before the search below, which covers active objects only.
  brokenModel->SetActive(true);
  const Transform* centreOf = hitCollider ? hitCollider->transform() : transform();
  // The offset runs along the target's own forward, even when the centre is taken from the
  // collider. With the collider at (0, 2, 0), forward (0, 0, 1) and an offset of 0.5, the centre
  // is (0, 2, 0.5).
  const Vector3 centre = centreOf->position() + transform()->forward() * breakOffset;
  for (Rigidbody* piece : brokenModel->GetComponentsInChildren<Rigidbody>())
    piece->AddExplosionForce(breakForce, centre, breakRadius, breakLift);
  if (debrisSeconds > 0) Destroy(brokenModel, debrisSeconds);
}
