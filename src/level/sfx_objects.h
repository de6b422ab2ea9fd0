#pragma once
// SFX_Objects: the level's music and result sounds, set in the scene file.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

template <class T>
class Fields;

struct SFX_Objects {
  /// Background music; deactivated when the level ends.
  Ref<GameObject> Background_SFX;
  /// Plays the result sound; the one source left enabled when the level ends.
  Ref<AudioSource> FXAudioSource;
  std::shared_ptr<AudioClip> LevelCompleteSFX;
  std::shared_ptr<AudioClip> LevelFailedSFX;
  /// Countdown sound; active during the last 15 seconds of a timed level.
  Ref<GameObject> CoundDownSFX;

  static void Describe(Fields<SFX_Objects>& f);
};
