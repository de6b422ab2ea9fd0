#pragma once
// Player: counters, flags and sounds of the robot's gathering game (apples, stones, wood, a
// hammer and a home). Nothing reads them yet. Half a second after its first frame it asks, by
// name, for "GetHammerAndHome", which no component answers yet, so that request only logs.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"

class Health;
template <class T>
class Fields;

class Player : public Script {
 public:
  static constexpr float kHammerAndHomeDelay = 0.5f;

  int appleCount = 0;
  int stoneCount = 0;
  int woodCount = 0;
  bool hasHammer = false;
  bool hasHome = false;
  std::shared_ptr<AudioClip> footStepSound;
  std::shared_ptr<AudioClip> hitSound;
  std::shared_ptr<AudioClip> playerDeath;
  Ref<GameObject> Axe;
  /// The Health on this object, found before the first frame.
  Ref<Health> playerHealth;

  void Start() override;

  static void Describe(Fields<Player>& f);
};
