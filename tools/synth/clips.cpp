/*
 * Keeps the table that pairs each sound's file name with the function that makes it. A sound
 * declared in clips.h is listed only once it has a row here.
 */
#include "synth/clips.h"

namespace Synth {

std::span<const Recipe> AllRecipes() {
  // Static, so the span outlives the call. The rows hold function addresses; no sound is made
  // until `make` is called.
  static constexpr Recipe recipes[] = {
      {"engine_loop", &EngineLoop},
      {"engine_start", &EngineStart},
      {"skid_loop", &SkidLoop},
      {"crash_1", &Crash1},
      {"crash_2", &Crash2},
      {"gear_shift_1", &GearShift1},
      {"gear_shift_2", &GearShift2},
      {"gun_fire", &GunFire},
      {"blast", &Blast},
      {"transformation", &Transformation},
      {"target_locked", &TargetLocked},
      {"target_neutralised", &TargetNeutralised},
      {"footsteps_walk", &FootstepsWalk},
      {"footsteps_fly", &FootstepsFly},
      {"music_loop", &MusicLoop},
      {"level_complete", &LevelComplete},
      {"level_failed", &LevelFailed},
      {"countdown", &Countdown},
      {"garage_music", &GarageMusic},
      {"garage_click", &GarageClick},
      {"ui_click", &UiClick},
      {"menu_music_loop", &MenuMusic},
  };
  return recipes;
}

}  // namespace Synth
