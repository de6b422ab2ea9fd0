/*
 * Runs Replay on a repeating timer that is started on enable and cancelled on disable.
 */
#include "platform/fx/effect_repeater.h"

#include <algorithm>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/fx/particle_system.h"

namespace {

constexpr float kShortestInterval = 0.05f;

}  // namespace

void EffectRepeater::Describe(Fields<EffectRepeater>& f) {
  f.Field("delay", &EffectRepeater::delay).Min(0).Unit("s");
  f.Field("interval", &EffectRepeater::interval).Min(kShortestInterval).Unit("s");
  f.Method("Replay", &EffectRepeater::Replay);
}

void EffectRepeater::OnEnable() {
  // The limits are applied again because code can set the fields directly: an interval of 0
  // becomes 0.05 s. The timer takes both values here, so later changes count from the next enable.
  InvokeRepeating(&EffectRepeater::Replay, std::max(delay, 0.0f), std::max(interval, kShortestInterval));
}

void EffectRepeater::OnDisable() { CancelInvoke(&EffectRepeater::Replay); }

void EffectRepeater::Replay() {
  // Looked up at every replay, so particle systems added since the last one are included.
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) {
    system->Stop(false);
    system->Play(false);
  }
}
