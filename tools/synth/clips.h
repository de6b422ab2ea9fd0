#pragma once
// Every sound the game ships, by file name, with the recipe that makes it.

#include <span>
#include <string_view>

#include "synth/signal.h"

namespace Synth {

struct Recipe {
  std::string_view name;  // file name without ".wav"
  Signal (*make)();
};

/// All recipes, in the order they are written.
std::span<const Recipe> AllRecipes();

// vehicle_sounds.cpp
Signal EngineLoop();
Signal EngineStart();
Signal SkidLoop();
Signal Crash1();
Signal Crash2();
Signal GearShift1();
Signal GearShift2();
// weapon_sounds.cpp
Signal GunFire();
Signal Blast();
// character_sounds.cpp
Signal Transformation();
Signal FootstepsWalk();
Signal FootstepsFly();
// interface_sounds.cpp
Signal TargetLocked();
Signal TargetNeutralised();
Signal Countdown();
Signal UiClick();
// music.cpp
Signal MusicLoop();
Signal MenuMusic();
Signal LevelComplete();
Signal LevelFailed();
// garage_sounds.cpp
Signal GarageMusic();
Signal GarageClick();

}  // namespace Synth
