/*
 * Binds the gun settings to field names and, on Awake, looks up the Character above the object.
 */
#include "player/weapons.h"

#include "platform/content/registry.h"
#include "platform/fx/line_renderer.h"
#include "platform/fx/particle_system.h"
#include "player/character.h"

void Weapons::Describe(Fields<Weapons>& f) {
  f.Field("power", &Weapons::power);
  f.Field("fireRate", &Weapons::fireRate).Min(0).Unit("s");
  f.Field("bulletLife", &Weapons::bulletLife).Min(0).Unit("s");
  f.Field("shootEffect", &Weapons::shootEffect);
  f.Field("timer", &Weapons::timer).Unit("s");
  f.Field("playerHolder", &Weapons::playerHolder);
  f.Field("laserLine", &Weapons::laserLine);
}

// The lookup result replaces whatever playerHolder held before, so a value set through the
// described field does not survive.
void Weapons::Awake() { playerHolder = GetComponentInParent<Character>(); }
