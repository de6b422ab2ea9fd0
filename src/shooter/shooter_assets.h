#pragma once
// The shooter's shared data assets (loaded from content files, shared by every character that
// names the same file): speeds, hand poses, guns, the weapon catalogue and the list of guns made
// at run time. RunTimeWeapons is one gun made for one character.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_curve.h"
#include "platform/content/prefab.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/math/types.h"

template <class T>
class Fields;

namespace MTP {

class WeaponHook;

/// Speeds in units per second; rotateSpeed scales the turn blend per second.
struct ControllerStats {
  float moveSpeed = 0;
  float runSpeed = 0;
  float aimSpeed = 0;
  float crouchSpeed = 0;  // crouching moves at aimSpeed; kept for the designers
  float rotateSpeed = 0;

  static void Describe(Fields<ControllerStats>& f);
};

/// A hand target's local pose on the aim pivot (Euler degrees).
struct IKPositions {
  Vector3 pos{0.0f};
  Vector3 rot{0.0f};

  static void Describe(Fields<IKPositions>& f);
};

/// One kind of gun.
struct Weapon {
  std::string id;
  int weaponType = 0;
  /// End of the recoil curves, in curve time.
  float recoilSpeed = 0;
  std::shared_ptr<const Prefab> gunPrefab;
  std::shared_ptr<IKPositions> m_h_IK;
  std::shared_ptr<IKPositions> o_h_IK;
  /// Local Euler degrees of the gun in its hand holder.
  Vector3 startRot_atHand{0.0f};
  /// Seconds between shots.
  float fireRate = 0.1f;
  int magazineAmmo = 30;
  int maxAmmo = 60;
  AnimationCurve recoilY;
  AnimationCurve recoilZ;

  static void Describe(Fields<Weapon>& f);
};

/// A gun made for a character: its model under the right hand and its ammunition.
struct RunTimeWeapons {
  Ref<GameObject> modelInstance;
  int curAmmo = 0;
  int curCarrying = 0;
  Ref<WeaponHook> wHook;
  std::shared_ptr<Weapon> weaponActual;

  /// A runtime gun for `w` (not null) with a full magazine and full carried ammunition.
  static std::shared_ptr<RunTimeWeapons> FullyLoaded(const std::shared_ptr<Weapon>& w);
};

/// The guns made at run time by every character sharing this asset.
struct RunTimeReferences {
  std::vector<std::shared_ptr<RunTimeWeapons>> runtime_weapons;

  /// Empties the list (every character's initialisation does).
  void Init();
  /// A new runtime gun for `w` with full ammunition, added to the list.
  std::shared_ptr<RunTimeWeapons> WeaponToRunTimeWeapons(const std::shared_ptr<Weapon>& w);
  /// Destroys the gun's model and takes it off the list.
  void RutimeWeapon(const std::shared_ptr<RunTimeWeapons>& rw);

  static void Describe(Fields<RunTimeReferences>& f);
};

/// The weapon catalogue: every gun kind, indexed by id.
struct ResourcesManager {
  std::shared_ptr<RunTimeReferences> runTime;
  std::vector<std::shared_ptr<Weapon>> all_Weapons;
  /// id -> index in all_Weapons; kept across initialisations.
  std::map<std::string, int> w_dict;

  /// Clears the runtime list and indexes the catalogue (the first weapon with an id wins).
  void Init();
  /// The catalogue weapon with that id, or nullptr.
  std::shared_ptr<Weapon> GetWeapon(const std::string& id) const;

  static void Describe(Fields<ResourcesManager>& f);
};

/// A character's weapon slots.
struct WeaponManager {
  std::string mainWeaponId;
  std::string secondaryWeaponID;
  std::shared_ptr<RunTimeWeapons> mainWeapon;
  std::shared_ptr<RunTimeWeapons> secondaryWeapon;
  std::shared_ptr<RunTimeWeapons> curWeapon;

  static void Describe(Fields<WeaponManager>& f);
};

/// Registers the records and the file loaders of the shooter's data assets.
void RegisterShooterAssets();

}  // namespace MTP
