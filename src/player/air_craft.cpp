/*
 * Flies the aircraft form: Update turns the stick into a target rotation and eases the body and
 * camera rig towards it, while FixedUpdate pushes the body along the nose that results. Enabling
 * and disabling bracket the flight, handing over the camera and cross-hair and running the healing
 * coroutine. Die disables the component and reports the loss; Revive enables it again.
 */
#include "player/air_craft.h"

#include <algorithm>

#include "camera/camera_manager.h"
#include "core/game_manager.h"
#include "level/level_manager.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"
#include "platform/math/conventions.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"
#include "platform/ui/slider.h"
#include "player/character.h"
#include "player/health.h"

void AirCraft::Describe(Fields<AirCraft>& f) {
  f.Field("speed", &AirCraft::speed).Help("velocity added along the nose every physics step").Unit("units/s");
  f.Field("pitch", &AirCraft::pitch).Help("climb-angle change per frame at full stick").Unit("deg");
  f.Field("yaw", &AirCraft::yaw).Help("bank angle at full sideways stick").Unit("deg");
  f.Field("roll", &AirCraft::roll).Help("heading change per frame at full sideways stick").Unit("deg");
  f.Field("horizontal", &AirCraft::horizontal);
  f.Field("vertical", &AirCraft::vertical);
  f.Field("m_Rigibody", &AirCraft::m_Rigibody);
  f.Field("tilt", &AirCraft::tilt).Unit("deg");
  f.Method("Die", &AirCraft::Die);
  f.Method("Revive", &AirCraft::Revive);
}

void AirCraft::Revive() {
  if (gameObject()->activeInHierarchy()) SetEnabled(true);
}

void AirCraft::Start() { m_Rigibody = gameObject()->GetComponent<Rigidbody>(); }

void AirCraft::OnEnable() {
  if (AudioSource* engine = gameObject()->GetComponent<AudioSource>()) engine->Play();
  // OnDisable stops this coroutine, so enabling again starts one fresh loop instead of adding a
  // second.
  StartCoroutine(RestoreHealth());
  if (CameraManager* rig = CameraManager::singelton.get()) {
    rig->holdCamera = true;
    if (rig->transform()->childCount() > 0) rig->transform()->GetChild(0)->SetLocalEulerAngles({10, 0, 0});
  }
  if (Character* hub = Character::Instance(); hub && hub->crossHiar) hub->crossHiar->gameObject()->SetActive(false);
}

void AirCraft::OnDisable() {
  if (CameraManager* rig = CameraManager::singelton.get()) rig->holdCamera = false;
  if (Character* hub = Character::Instance(); hub && hub->crossHiar) hub->crossHiar->gameObject()->SetActive(true);
  StopAllCoroutines();
}

Routine AirCraft::RestoreHealth() {
  for (;;) {
    Character* hub = Character::Instance();
    Health* health = hub ? hub->myHealth.get() : nullptr;
    // Full health ends the loop for good until the next OnEnable. If nothing else changes it,
    // health of 94 out of 100 takes two steps of 3 and then stops.
    if (!health || health->CurrentHealth() >= health->StartingHealth()) co_return;
    co_await WaitForSeconds(kHealSeconds);
    // The hub is fetched again because it may have gone during the wait.
    hub = Character::Instance();
    if (!hub) co_return;
    hub->MendSharedHealth(kHealStep);
  }
}

void AirCraft::Update() {
  const float dt = Time::deltaTime();
  vertical = Input::GetAxis("Vertical");
  horizontal = Input::GetAxis("Horizontal");
  // This adds up per frame: with pitch 1 and full stick, level flight reaches the limit of 60
  // after 60 frames.
  tilt = std::clamp(tilt + pitch * vertical, -kMaxTilt, kMaxTilt);
  Transform* self = transform();
  // Heading is taken from the present angle, so a held stick keeps turning, while the bank follows
  // the stick directly and returns to level with it.
  const Quaternion target = Math::Euler(-tilt, self->localEulerAngles().y + roll * horizontal, -horizontal * yaw);
  // A frame of 0.02 s closes 0.08 of the gap; the clamp stops a long frame from overshooting the
  // target.
  self->SetRotation(Math::Lerp(self->rotation(), target, Math::Clamp01(dt * 4)));
  // The rig follows at half that rate, so the camera trails the aircraft in turns.
  if (CameraManager* rig = CameraManager::singelton.get())
    rig->transform()->SetRotation(Math::Lerp(rig->transform()->rotation(), self->rotation(), Math::Clamp01(dt * 2)));
}

void AirCraft::FixedUpdate() {
  // Without a body the step is skipped; Start looks it up on the same object.
  if (m_Rigibody) m_Rigibody->AddForce(transform()->forward() * speed, ForceMode::VelocityChange);
}

void AirCraft::Die() {
  SetEnabled(false);
  // The status is set before the level check, so a check that reads it finds the loss.
  GameManager::Instance().GameStatus = "Loose";
  if (LevelManager* level = LevelManager::Instance()) level->OnLevelCheck();
}
