// The hub's transformation: hide the forms, play the transformation model's clip where the old
// form stood, then show the new form with the camera on its anchor (see character.h).

#include <string>

#include "camera/camera_manager.h"
#include "core/sound_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/services/minimap.h"
#include "player/character.h"
#include "player/health.h"
#include "player/set_cam_script.h"

namespace {
constexpr float kModelRaise = 1.6f;
constexpr float kVehicleRaise = 1;
constexpr const char* kToRobot = "BikeToRobot";
constexpr const char* kToVehicle = "RobotToBike";

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// A model whose controller lacks the state would never end its clip: it ends at once instead.
bool CanPlay(const Animator* animator, const char* state) {
  const auto& controller = animator ? animator->runtimeAnimatorController() : nullptr;
  return controller && !controller->layers.empty() && controller->layers[0].FindState(AnimatorHash(state)) >= 0;
}

// The model's origin sits 1.6 above the road; a camera anchor inside it keeps the whole model in
// the view while it plays.
Transform* ModelCameraTarget(GameObject& model) {
  SetCamScript* anchor = model.GetComponentInChildren<SetCamScript>(true);
  return anchor ? anchor->transform() : model.transform();
}
}  // namespace

void Character::AimCameraAtForm() {
  if (!Cam || !currentController) return;
  if (SetCamScript* anchor = currentController->GetComponentInChildren<SetCamScript>(true))
    Cam->target = anchor->transform();
  else
    Debug::LogError("Character: form " + currentController->path() + " has no SetCamScript for the camera");
}

void Character::ChangeToCarTransfomer(int no) { TransformInto(no, CarTransformation, carAimator); }
void Character::ChangeToUniconTransfomer(int no) { TransformInto(no, UniconTransformation, uniconAimator); }

void Character::TransformInto(int no, const Ref<GameObject>& model,
                              const std::shared_ptr<const AnimatorController>& controller) {
  // 1. Refused, silently, in the cool-down and while the shared hit points are gone.
  if (!canTransform || (myHealth && myHealth->isDead)) return;
  if (no < 0 || no >= static_cast<int>(controllers.size()) || !controllers[static_cast<std::size_t>(no)]) {
    Debug::LogError("Character on " + gameObject()->path() + ": no form " + std::to_string(no) + " to transform into (" +
                    std::to_string(controllers.size()) + " forms)");
    return;
  }
  if (!model) {
    Debug::LogError("Character on " + gameObject()->path() + ": no transformation model to play");
    return;
  }

  // 2. Every form and every control group goes.
  for (const Ref<GameObject>& form : controllers) SetActive(form, false);
  for (const Ref<GameObject>& group : UITypes) SetActive(group, false);

  // 3.-4. The old form's place, and which way the robot flag now points.
  Transform* old = currentController ? currentController->transform() : transform();
  change = !change;
  activeControllerIndex = change ? 1 : 0;

  // 5. The model shows, and the camera watches it (its anchor, when it has one).
  model->SetActive(true);
  if (Cam) Cam->target = ModelCameraTarget(*model);

  // 6.-8. The clip for the way the transformation goes; a vehicle form takes the old form's
  // place lifted, so its wheels come down onto the road.
  const Vector3 origin = old->position();
  Animator* animator = model->GetComponent<Animator>();
  if (animator && controller) animator->SetController(controller);
  const char* state = no == kRobotForm ? kToRobot : kToVehicle;
  if (no != kRobotForm) old->SetPosition(old->position() + Vector3(0, kVehicleRaise, 0));
  if (CanPlay(animator, state)) animator->CrossFade(state, 0);
  else Debug::LogError("Character: the transformation model " + model->path() + " has no state \"" + state + "\"");
  model->transform()->SetPositionAndRotation(origin + Vector3(0, kModelRaise, 0), old->rotation());

  // 9. The transformation sound.
  if (SoundManager* sounds = SoundManager::Instance()) SoundManager::PlayEffect(sounds->transformingSound);

  // 10.-11. The new form waits, hidden, where the old one is now.
  const Ref<GameObject>& next = controllers[static_cast<std::size_t>(no)];
  next->transform()->SetPositionAndRotation(old->position(), old->rotation());
  currentController = next;
  transformTimer = 0;

  // 12. Shown when the clip has run to its end.
  StartCoroutine(WaitToFinishAnimation(CanPlay(animator, state) ? animator : nullptr, model, no));
}

Routine Character::WaitToFinishAnimation(Ref<Animator> model, Ref<GameObject> modelObject, int no) {
  // 1. Layer 0 of the model plays the clip through once (no model: there is nothing to wait for).
  while (model && model->GetCurrentAnimatorStateInfo(0).normalizedTime < 1) co_await NextFrame{};

  // 2. The missions hear of it before the new form shows.
  OnTransformed.Invoke("T");

  // 3. The model goes, the form and its controls come. The cross-hair belongs to the form that
  // shows it: a form comes without it (the aircraft's disable step shows it again).
  SetActive(modelObject, false);
  if (crossHiar) crossHiar->gameObject()->SetActive(false);
  SetActive(currentController, true);
  if (no >= 0 && no < static_cast<int>(UITypes.size())) SetActive(UITypes[static_cast<std::size_t>(no)], true);

  // 4.-5. The robot's camera is steered by the player; a vehicle's chases it.
  if (Cam) {
    if (change) SteerCamera("Normal", true);
    else Cam->ChangeState("Truck", true, false);
    AimCameraAtForm();
  }

  // 6. The minimap centres on the new form.
  if (map) map->target = currentController ? currentController->transform() : nullptr;
}
