#pragma once
// Level_Data: one level of the gameplay scene, all set in the scene file. Level n is at index
// n-1 of the level manager's Levels.

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

template <class T>
class Fields;

struct Level_Data {
  /// Root of the level's own content (enemies, objectives, props); activated when play begins.
  Ref<GameObject> LevelObject;
  /// Position and rotation given to the player when play begins.
  Ref<Transform> SpawnPoint;
  /// Objective reports that win the level (each finished quest, each counted enemy death...).
  int Objective = 1;
  bool isTimeBased = false;
  /// Countdown length in whole seconds; more than 0 for a timed level.
  float LevelTime = 0;
  /// Shown in the instruction panel when play begins.
  std::string Instruction;
  /// The intro cut-scene, active while it runs.
  Ref<GameObject> cutScene;
  /// Seconds of game time the cut-scene runs before play begins.
  float time = 0;

  static void Describe(Fields<Level_Data>& f);
};
