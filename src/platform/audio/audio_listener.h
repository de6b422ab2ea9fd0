#pragma once
// AudioListener: the ears of the scene, a component on the main camera. Positional sounds are
// heard from the first enabled listener; with none, from the scene origin looking along +z.
// The global pause and volume are process-wide and apply to every source.

#include <vector>

#include "platform/core/component.h"

class AudioListener : public Behaviour {
 public:
  ~AudioListener() override;

  /// Holds every source (except those that ignore the listener pause) where it is.
  static bool pause();
  static void SetPause(bool paused);
  /// Master volume, 0..1.
  static float volume();
  static void SetVolume(float volume);
  /// Back to unpaused at full volume (a new audio system starts so).
  static void ResetGlobals();

  /// The listener sounds are heard from, or nullptr.
  static AudioListener* Active();

  void OnEnable() override;
  void OnDisable() override;
};
