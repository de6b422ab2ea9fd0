#include "player/character.h"

#include "camera/camera_manager.h"
#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/services/minimap.h"
#include "platform/time/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "player/health.h"
#include "player/hook.h"
#include "shooter/input_hadler.h"
#include "shooter/states_manager.h"

void Character::Awake() {
  myHealth = gameObject()->GetComponent<Health>();
  _instance = this;
  currentController = controllers.empty() ? Ref<GameObject>() : controllers[0];
}

void Character::OnEnable() { LevelManager::OnRevive.Add(this, &Character::OnLevelRevived); }
void Character::OnDisable() { LevelManager::OnRevive.Remove(this, &Character::OnLevelRevived); }

void Character::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void Character::Start() {
  // Found, not made: a scene without a level manager has no fire button to show.
  level_ = FindObjectOfType<LevelManager>();
  // The shooter that drives the robot, looked up once: among the hub's own forms (asleep until
  // the first transformation), else the scene's.
  shooter_ = GetComponentInChildren<MTP::InputHadler>(true);
  if (!shooter_) shooter_ = MTP::InputHadler::Instance();
  if (map && currentController) map->target = currentController->transform();
  // The rig follows the starting form's anchor from the first frame, as after a transformation.
  AimCameraAtForm();
  if (crossHiar) crossHiar->gameObject()->SetActive(false);
  activeControllerIndex = 0;
}

void Character::Update() {
  // 1. The cool-down counts from the start of the last transformation (or of play).
  transformTimer += Time::deltaTime();
  canTransform = transformTimer >= kCoolDownSeconds;
  // 2. The health bar; the slider clamps to the range the scene gave it.
  if (healthSlider && myHealth) healthSlider->SetValue(myHealth->CurrentHealth());
  // 3. While the robot is (or is becoming) the active form, the camera follows its aim.
  if (change) UpdateAimingCamera();
  // 4. The fire button shows exactly while the robot aims, in every form.
  ShowFireButton(RobotAiming());
  // 5. The shooter robot has no cross-hair of its own (TPSController and the aircraft show
  // theirs): it shows while the robot, out and active, aims.
  if (shooter_ && crossHiar && change) {
    const bool shown = RobotAiming() && currentController && currentController->activeInHierarchy();
    GameObject* cross = crossHiar->gameObject();
    if (cross->activeSelf() != shown) cross->SetActive(shown);
  }
}

void Character::MendSharedHealth(float amount) {
  if (!myHealth) return;
  myHealth->SetCurrentHealth(myHealth->CurrentHealth() + amount);
  if (healthSlider) healthSlider->SetValue(myHealth->CurrentHealth());
}

bool Character::RobotAiming() const {
  if (MTP::InputHadler* shooter = shooter_.get()) return shooter->states && shooter->states->states.isAiming;
  return aiming;
}

void Character::UpdateAimingCamera() {
  if (!Cam) return;
  // Asking for the state already active costs nothing.
  if (RobotAiming()) SteerCamera("Aiming", false);
  else SteerCamera("Normal", true);
}

void Character::SteerCamera(const std::string& state, bool controller) {
  // Leaving the vehicle chase, the player's view starts where the chase left the rig facing and
  // tilted, instead of swinging round to the world's forward and level.
  if (Cam->isSmoothFollow) {
    Cam->lookAngle = Cam->transform()->eulerAngles().y;
    if (Cam->pivot) {
      const float pitch = Cam->pivot->localEulerAngles().x;
      Cam->tiltAngle = pitch > 180 ? pitch - 360 : pitch;
    }
  }
  Cam->ChangeState(state, false, controller);
}

void Character::ShowFireButton(bool shown) {
  if (!level_) return;
  const Ref<GameObject>& button = level_->Game_Elements.fireButton;
  if (button && button->activeSelf() != shown) button->SetActive(shown);
}

void Character::OnLevelRevived() {
  if (myHealth) {
    myHealth->SetCurrentHealth(myHealth->StartingHealth());
    myHealth->isDead = false;
  }
  if (!currentController) return;
  if (IRevivable* form = currentController->GetComponentInChildren<IRevivable>(true)) form->Revive();
}

void Character::Describe(Fields<Character>& f) {
  f.Field("controllers", &Character::controllers);
  f.Field("UITypes", &Character::UITypes);
  f.Field("CarTransformation", &Character::CarTransformation);
  f.Field("UniconTransformation", &Character::UniconTransformation);
  f.Field("carAimator", &Character::carAimator);
  f.Field("uniconAimator", &Character::uniconAimator);
  f.Field("crossHiar", &Character::crossHiar);
  f.Field("map", &Character::map);
  f.Field("healthSlider", &Character::healthSlider);
  f.Field("Cam", &Character::Cam);
  f.Field("joyStickGroup", &Character::joyStickGroup);
  f.Field("truckHook", &Character::truckHook);
  f.Field("aiming", &Character::aiming);
  f.Field("canAttack", &Character::canAttack);
  f.Field("direction", &Character::direction);
  f.Field("myHealth", &Character::myHealth);
  f.Field("change", &Character::change);
  f.Field("activeControllerIndex", &Character::activeControllerIndex);
  f.Field("currentController", &Character::currentController);
  f.Field("canTransform", &Character::canTransform);
  f.Field("transformTimer", &Character::transformTimer).Unit("s");
  f.Method("ChangeToCarTransfomer", &Character::ChangeToCarTransfomer);
  f.Method("ChangeToUniconTransfomer", &Character::ChangeToUniconTransfomer);
}
