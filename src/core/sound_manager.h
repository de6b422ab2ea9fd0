#pragma once
// SoundManager: the shared one-shot sound effects of the gameplay scene (gun fire, target
// neutralised, target locked, blast, transformation), each an audio source placed in the scene
// with its clip. A request restarts the sound instead of layering copies.

#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"

template <class T>
class Fields;

class SoundManager : public Script {
 public:
  Ref<AudioSource> fireSound;
  Ref<AudioSource> targetNutralized;
  Ref<AudioSource> TargetLocked;
  Ref<AudioSource> Blast;
  Ref<AudioSource> transformingSound;

  /// The manager registered last (at its Start), unchanged; nullptr before any has started.
  static SoundManager* Instance() { return _instance.get(); }

  void Start() override;

  /// Plays `effect` from its start, stopping it first if it plays. An empty link, or a source
  /// that is switched off (silenced), does nothing.
  static void PlayEffect(const Ref<AudioSource>& effect);
  static void PlayEffect(AudioSource* effect);

  static void Describe(Fields<SoundManager>& f);

 private:
  static inline Ref<SoundManager> _instance;
};
