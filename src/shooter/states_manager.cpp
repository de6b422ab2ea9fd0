// StatesManager: initialisation (model, body, hook, guns, ragdoll), weapons and the ragdoll.
#include "shooter/states_manager.h"

#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/content/instantiate.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/conventions.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "shooter/animator_hook.h"
#include "shooter/weapon_hook.h"

namespace MTP {

namespace {
// Every layer but 9 (the vehicle's), for the aim ray.
constexpr std::uint32_t kAllButLayer9 = static_cast<std::uint32_t>(-513);
}  // namespace

void StatesManager::Fail(const std::string& what) {
  Debug::LogError("StatesManager on " + gameObject()->path() + ": " + what + "; the character stays inert");
  ready_ = false;
}

void StatesManager::Init() {
  if (initCalled_) return;
  initCalled_ = true;

  // 1. Layers of the aim ray and of the ground rays.
  ignoreLayers = LayerMask{kAllButLayer9};
  ignoreGroundCheckLayers = LayerMask::All();

  // Settings that need nothing built are checked first, so a broken character adds nothing.
  if (!activeModel && !activeModelPrefab) return Fail("no model (activeModel or activeModelPrefab)");
  if (!GetComponent<Animator>()) return Fail("no Animator on the character's object");
  if (!stats) return Fail("no speed asset (stats)");
  if (!r_manager) return Fail("no weapon catalogue (r_manager)");

  // 2. The model, the animator and the hook.
  const Ref<GameObject> modelTemplate = activeModel;
  const std::shared_ptr<const Avatar> ownAvatar = GetComponent<Animator>()->avatar();
  if (!CreateModel()) return;
  if (!anim->GetBoneTransform(HumanBodyBones::RightHand)) {
    Fail("the model has no right-hand bone");
    return RemoveModel(modelTemplate, ownAvatar);
  }

  // 3. The animation hook.
  animHook->Init(this);

  // 4. The weapon catalogue.
  r_manager->Init();

  // 5. The guns: the main one equipped, the secondary one made and kept in its slot.
  if (!CreateRuntimeWeapon(weaponManager.mainWeaponId, weaponManager.mainWeapon)) {
    Fail("no usable catalogue weapon with the main weapon id \"" + weaponManager.mainWeaponId + "\"");
    return RemoveModel(modelTemplate, ownAvatar);
  }
  EquipRuntimeWeapon(weaponManager.mainWeapon);
  if (!weaponManager.secondaryWeaponID.empty() && r_manager->GetWeapon(weaponManager.secondaryWeaponID) &&
      !CreateRuntimeWeapon(weaponManager.secondaryWeaponID, weaponManager.secondaryWeapon)) {
    Debug::LogError("StatesManager on " + gameObject()->path() + ": the secondary weapon \"" +
                    weaponManager.secondaryWeaponID + "\" has no usable gun model");
  }

  // 6. The body, once nothing can fail any more: a character that stays inert has none.
  AddBody();

  // 7. The ragdoll rides along with the animation until it is enabled.
  SetUpRagdoll();

  // 8. The footstep source and the level manager holding the clips. The scene is searched,
  // rather than asking for the level manager's instance, so a scene without one gets none.
  footsteps_ = GetComponent<AudioSource>();
  level_ = FindObjectOfType<LevelManager>();
  ready_ = true;
}

bool StatesManager::CreateModel() {
  GameObject* instance = nullptr;
  if (activeModelPrefab) {
    instance = Instantiate(*activeModelPrefab, Vector3(0.0f), Quat::identity);
  } else if (activeModel) {
    instance = Instantiate(activeModel.get(), Vector3(0.0f), Quat::identity);
  }
  if (!instance) {
    Fail("the model (activeModel or activeModelPrefab) could not be copied");
    return false;
  }
  instance->SetActive(true);
  instance->transform()->SetParent(transform(), false);
  instance->transform()->SetLocalPositionAndRotation(Vector3(0.0f), Quat::identity);
  activeModel = instance;

  // 2a. The character's animator plays the model with the model's bone map.
  anim = GetComponent<Animator>();
  if (auto* modelAnimator = instance->GetComponent<Animator>()) {
    anim->SetAvatar(modelAnimator->avatar());
    modelAnimator->SetEnabled(false);
    Destroy(modelAnimator);
  }
  anim->Rebind();
  animHook = gameObject()->AddComponent<AnimatorHook>();
  return true;
}

void StatesManager::RemoveModel(const Ref<GameObject>& modelTemplate, const std::shared_ptr<const Avatar>& ownAvatar) {
  // Deactivated at once so its ragdoll bodies leave the physics before the next step; the
  // guns and holders under its hand go with it.
  activeModel->SetActive(false);
  Destroy(activeModel);
  activeModel = modelTemplate;
  if (animHook->aimPivot) Destroy(animHook->aimPivot->gameObject());
  animHook->SetEnabled(false);
  Destroy(animHook);
  animHook = nullptr;
  anim->SetAvatar(ownAvatar);
  anim->Rebind();
}

void StatesManager::AddBody() {
  rigid = gameObject()->AddComponent<Rigidbody>();
  rigid->SetDrag(4);
  rigid->SetMass(20);
  rigid->SetAngularDrag(999);
  rigid->SetConstraints(RigidbodyConstraints::FreezeRotation);
  controllerCollider = GetComponent<Collider>();
  // The movement sets the velocity before each step; ground friction would take mu * g * dt of
  // it back within that step (0.12 units/s on a 0.6 floor at 50 steps a second). The collider
  // slides, and the standing drag does the braking.
  if (controllerCollider) {
    PhysicMaterial surface = controllerCollider->material();
    surface.dynamicFriction = 0;
    surface.frictionCombine = PhysicMaterialCombine::Minimum;
    controllerCollider->SetMaterial(surface);
  }
}

bool StatesManager::CreateRuntimeWeapon(const std::string& id, std::shared_ptr<RunTimeWeapons>& r_m_w) {
  const std::shared_ptr<Weapon> w = r_manager->GetWeapon(id);
  if (!w || !w->gunPrefab) return false;
  GameObject* gun = Instantiate(*w->gunPrefab, Vector3(0.0f), Quat::identity);
  if (!gun) return false;
  auto* hook = gun->GetComponent<WeaponHook>();
  if (!hook || !hook->laserPoint) {
    Debug::LogError("StatesManager on " + gameObject()->path() + ": the gun of weapon \"" + id +
                    "\" needs a WeaponHook with a laserPoint on its root");
    Destroy(gun);
    return false;
  }

  std::shared_ptr<RunTimeWeapons> rw =
      r_manager->runTime ? r_manager->runTime->WeaponToRunTimeWeapons(w) : RunTimeWeapons::FullyLoaded(w);
  rw->modelInstance = gun;
  rw->wHook = hook;
  gun->SetActive(false);

  // The holder's forward runs along the hand bone's right axis, so guns are modelled along +z.
  Transform* hand = anim->GetBoneTransform(HumanBodyBones::RightHand);
  GameObject* holder = CreateGameObject("Weapon Holder");
  holder->transform()->SetParent(hand, false);
  holder->transform()->SetLocalPosition(Vector3(0.0f));
  holder->transform()->SetRotation(Math::LookRotation(hand->right(), Vec3::up));
  gun->transform()->SetParent(holder->transform(), false);
  gun->transform()->SetLocalPosition(Vector3(0.0f));
  gun->transform()->SetLocalEulerAngles(w->startRot_atHand);
  r_m_w = rw;
  return true;
}

void StatesManager::EquipRuntimeWeapon(const std::shared_ptr<RunTimeWeapons>& rw) {
  if (!rw) return;
  if (rw->modelInstance) rw->modelInstance->SetActive(true);
  if (animHook) animHook->EquipWeapon(rw);
  if (anim && anim->HasParameter("weaponType")) anim->SetInteger("weaponType", rw->weaponActual->weaponType);
  weaponManager.curWeapon = rw;
}

void StatesManager::SetUpRagdoll() {
  rag_rigids.clear();
  rag_cols.clear();
  // One body and its collider per part, index-aligned.
  for (Rigidbody* body : activeModel->GetComponentsInChildren<Rigidbody>(true)) {
    rag_rigids.emplace_back(body);
    rag_cols.emplace_back(body->GetComponent<Collider>());
  }
  for (std::size_t i = 0; i < rag_rigids.size(); ++i) {
    if (rag_rigids[i].get() == rigid.get()) continue;
    rag_rigids[i]->SetIsKinematic(true);
    if (rag_cols[i]) rag_cols[i]->SetIsTrigger(true);
  }
}

void StatesManager::EnableRagdoll() {
  for (std::size_t i = 0; i < rag_rigids.size(); ++i) {
    if (rag_rigids[i]) rag_rigids[i]->SetIsKinematic(false);
    if (rag_cols[i]) rag_cols[i]->SetIsTrigger(false);
  }
}

void StatesManager::FootStep(std::string) {}

void StatesManager::Describe(Fields<StatesManager>& f) {
  f.Field("r_manager", &StatesManager::r_manager);
  f.Field("states", &StatesManager::states);
  f.Field("stats", &StatesManager::stats);
  f.Field("inp", &StatesManager::inp);
  f.Field("weaponManager", &StatesManager::weaponManager);
  f.Field("weaponHolder", &StatesManager::weaponHolder);
  f.Field("activeModel", &StatesManager::activeModel);
  f.Field("activeModelPrefab", &StatesManager::activeModelPrefab);
  f.Field("curState", &StatesManager::curState);
  f.Field("referencesParent", &StatesManager::referencesParent);
  f.Field("delta", &StatesManager::delta).Unit("s");
  f.Field("attackTimer", &StatesManager::attackTimer).Unit("s");
  f.Field("debugAim", &StatesManager::debugAim);
  f.Field("soundSync", &StatesManager::soundSync);
  f.Field("flyingHeight", &StatesManager::flyingHeight).Min(0.01).Unit("units");
  f.Field("flyingForce", &StatesManager::flyingForce).Unit("units/s2");
  f.Method("EnableRagdoll", &StatesManager::EnableRagdoll);
  f.Method("FootStep", &StatesManager::FootStep);
  f.Method("FootR", &StatesManager::FootR);
  f.Method("FootL", &StatesManager::FootL);
  f.Method("Revive", &StatesManager::Revive);
}

}  // namespace MTP
