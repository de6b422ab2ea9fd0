/*
 * Registers TrainVariables as a record ahead of Turret, which holds one in its field tv, and then
 * the other components.
 */
#include "player/register_gun_types.h"

#include "platform/content/registry.h"
#include "player/gun_script.h"
#include "player/player.h"
#include "player/turret.h"
#include "player/weapons.h"

void RegisterGunTypes() {
  Registry& r = Registry::Global();
  r.Record<TrainVariables>("TrainVariables");
  r.Component<Turret>("Turret");
  r.Component<GunScript>("GunScript");
  r.Component<Weapons>("Weapons");
  r.Component<Player>("Player");
}
