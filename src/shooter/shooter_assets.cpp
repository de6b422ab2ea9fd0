/*
 * Holds the shooter's data assets and the runtime state derived from them. A Weapon is shared,
 * loaded data; a RunTimeWeapons wraps it with the ammunition of one particular gun, and
 * RunTimeReferences keeps the list of those wrappers. ResourcesManager looks weapons up by id, but
 * only after its Init has built the index. The lower half describes the fields and registers a
 * JSON loader for each asset type, all made from one template.
 */
#include "shooter/shooter_assets.h"

#include <algorithm>
#include <optional>

#include "platform/content/content_folder.h"
#include "platform/content/content_kinds.h"
#include "platform/content/engine_types.h"
#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "shooter/camera_hadler.h"

namespace MTP {

// Copies the counts out of the weapon, so two guns of the same type spend their ammunition
// separately and the shared asset stays unchanged. The weapon must not be null.
std::shared_ptr<RunTimeWeapons> RunTimeWeapons::FullyLoaded(const std::shared_ptr<Weapon>& w) {
  auto rw = std::make_shared<RunTimeWeapons>();
  rw->weaponActual = w;
  rw->curAmmo = w->magazineAmmo;
  rw->curCarrying = w->maxAmmo;
  return rw;
}

void RunTimeReferences::Init() { runtime_weapons.clear(); }

std::shared_ptr<RunTimeWeapons> RunTimeReferences::WeaponToRunTimeWeapons(const std::shared_ptr<Weapon>& w) {
  std::shared_ptr<RunTimeWeapons> rw = RunTimeWeapons::FullyLoaded(w);
  runtime_weapons.push_back(rw);
  return rw;
}

// Destroys the gun's model and takes the record off the list, matching by pointer and not by
// weapon id, so another gun of the same type stays. Anyone still holding the shared pointer keeps
// the record itself alive.
void RunTimeReferences::RutimeWeapon(const std::shared_ptr<RunTimeWeapons>& rw) {
  if (!rw) return;
  if (rw->modelInstance) Destroy(rw->modelInstance.get());
  std::erase(runtime_weapons, rw);
}

// Empties the runtime list, so no gun of an earlier session stays listed, then builds the id
// index.
void ResourcesManager::Init() {
  if (runTime) runTime->Init();
  for (std::size_t i = 0; i < all_Weapons.size(); ++i) {
    if (!all_Weapons[i]) continue;
    // try_emplace keeps the first entry for a repeated id: with ids a, b, a the index holds a at 0
    // and b at 1. Null slots are skipped but still counted, so the stored numbers remain valid
    // positions in all_Weapons.
    w_dict.try_emplace(all_Weapons[i]->id, static_cast<int>(i));
  }
}

// An unknown id gives null, which the caller must check; so does every id before Init.
std::shared_ptr<Weapon> ResourcesManager::GetWeapon(const std::string& id) const {
  auto it = w_dict.find(id);
  if (it == w_dict.end()) return nullptr;
  return all_Weapons[static_cast<std::size_t>(it->second)];
}

void ControllerStats::Describe(Fields<ControllerStats>& f) {
  f.Field("moveSpeed", &ControllerStats::moveSpeed).Min(0).Unit("units/s");
  f.Field("runSpeed", &ControllerStats::runSpeed).Min(0).Unit("units/s");
  f.Field("aimSpeed", &ControllerStats::aimSpeed).Min(0).Unit("units/s");
  f.Field("crouchSpeed", &ControllerStats::crouchSpeed).Min(0).Unit("units/s");
  f.Field("rotateSpeed", &ControllerStats::rotateSpeed).Min(0).Unit("1/s");
}

void IKPositions::Describe(Fields<IKPositions>& f) {
  f.Field("pos", &IKPositions::pos);
  f.Field("rot", &IKPositions::rot).Unit("deg");
}

void Weapon::Describe(Fields<Weapon>& f) {
  f.Field("id", &Weapon::id);
  f.Field("weaponType", &Weapon::weaponType);
  f.Field("recoilSpeed", &Weapon::recoilSpeed).Min(0);
  f.Field("gunPrefab", &Weapon::gunPrefab);
  f.Field("m_h_IK", &Weapon::m_h_IK);
  f.Field("o_h_IK", &Weapon::o_h_IK);
  f.Field("startRot_atHand", &Weapon::startRot_atHand).Unit("deg");
  f.Field("fireRate", &Weapon::fireRate).Min(0).Unit("s");
  f.Field("magazineAmmo", &Weapon::magazineAmmo);
  f.Field("maxAmmo", &Weapon::maxAmmo);
  f.Field("recoilY", &Weapon::recoilY);
  f.Field("recoilZ", &Weapon::recoilZ);
}

// The list of guns exists only at run time, so the asset has no fields to load.
void RunTimeReferences::Describe(Fields<RunTimeReferences>&) {}

void ResourcesManager::Describe(Fields<ResourcesManager>& f) {
  f.Field("runTime", &ResourcesManager::runTime);
  f.Field("all_Weapons", &ResourcesManager::all_Weapons);
}

void WeaponManager::Describe(Fields<WeaponManager>& f) {
  f.Field("mainWeaponId", &WeaponManager::mainWeaponId);
  f.Field("secondaryWeaponID", &WeaponManager::secondaryWeaponID);
  // The gun in hand, null until the character has equipped one.
  f.ReadOnly("curWeaponId", [](const WeaponManager& m) {
     // The id is read through two pointers, and either one being null yields an empty value
     // instead of a dereference.
     return m.curWeapon && m.curWeapon->weaponActual ? std::optional(m.curWeapon->weaponActual->id) : std::nullopt;
   }).Help("id of the gun in hand");
  f.ReadOnly("curAmmo", [](const WeaponManager& m) {
     return m.curWeapon ? std::optional(m.curWeapon->curAmmo) : std::nullopt;
   }).Help("rounds in the clip of the gun in hand; every shot takes one");
  f.ReadOnly("curCarrying", [](const WeaponManager& m) {
     return m.curWeapon ? std::optional(m.curWeapon->curCarrying) : std::nullopt;
   }).Help("rounds carried for the gun in hand");
}

namespace {

// A data asset file holds one record: {"field": value, ...}.
template <class T>
void RegisterRecordAsset(std::string name, std::string kind) {
  // The record is registered before its loader, which reads the description from RecordTable<T>
  // when it runs. The loader captures nothing and depends on T alone.
  Registry::Global().Record<T>(name);
  Assets::RegisterLoader<T>(
      std::move(kind),
      [](const std::filesystem::path&, const std::string& contentPath, LoadErrors& errors) -> std::shared_ptr<T> {
        std::optional<Json> document = Content::ReadJson(contentPath, errors);
        // Unreadable content ends here; ReadJson was handed the error list for the cause.
        if (!document) return nullptr;
        ReadContext ctx(contentPath, errors);
        if (!document->is_object()) {
          ctx.Expected("an object of " + RecordTable<T>::description->name + " fields", *document);
          return nullptr;
        }
        // The error list may already hold entries from other files, so success is judged by
        // growth: 2 before and 2 after returns the asset, 2 before and 3 after returns null. A
        // partly read asset is never handed out.
        const std::size_t before = errors.size();
        auto asset = std::make_shared<T>();
        ReadRecord(*RecordTable<T>::description, asset.get(), *document, ctx);
        // Links are gathered while the record is read. Scene objects have no meaning in a file
        // loaded on its own, so a link counts as an error and rejects the asset.
        if (!ctx.links.empty()) ctx.Error("a data asset cannot link to scene objects");
        return errors.size() == before ? asset : nullptr;
      });
}

}  // namespace

void RegisterShooterAssets() {
  RegisterEngineTypes();  // a weapon names its gun model's prefab
  RegisterRecordAsset<ControllerStats>("ControllerStats", "controller stats");
  RegisterRecordAsset<IKPositions>("IKPositions", "IK positions");
  RegisterRecordAsset<Weapon>("Weapon", "weapon");
  RegisterRecordAsset<RunTimeReferences>("RunTimeReferences", "runtime references");
  RegisterRecordAsset<ResourcesManager>("ResourcesManager", "weapon catalogue");
  RegisterRecordAsset<CameraValues>("CameraValues", "shooter camera values");
  // WeaponManager gets no loader, because it is a plain record embedded in the states manager and
  // not a file of its own.
  Registry::Global().Record<WeaponManager>("WeaponManager");
  // Content validation loads every weapon, IK, speeds and camera file, named by anything or not.
  ContentKinds::AddAsset<Weapon>("", ".weapon.json");
  ContentKinds::AddAsset<IKPositions>("", ".ik.json");
  ContentKinds::AddAsset<ControllerStats>("", ".speeds.json");
  ContentKinds::AddAsset<CameraValues>("", ".camera.json");
}

}  // namespace MTP
