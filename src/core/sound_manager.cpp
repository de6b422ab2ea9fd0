#include "core/sound_manager.h"

#include "platform/content/registry.h"

void SoundManager::Describe(Fields<SoundManager>& f) {
  f.Field("fireSound", &SoundManager::fireSound);
  f.Field("targetNutralized", &SoundManager::targetNutralized);
  f.Field("TargetLocked", &SoundManager::TargetLocked);
  f.Field("Blast", &SoundManager::Blast);
  f.Field("transformingSound", &SoundManager::transformingSound);
}

void SoundManager::Start() { _instance = this; }

void SoundManager::PlayEffect(const Ref<AudioSource>& effect) { PlayEffect(effect.get()); }

void SoundManager::PlayEffect(AudioSource* effect) {
  // A source switched off is silenced on purpose (the level's end mutes every sound while guns
  // may still fire), not a mistake to report at every shot.
  if (!effect || !effect->isActiveAndEnabled()) return;
  // Stopping also rewinds a source that is not playing, so the effect always starts at 0.
  effect->Stop();
  effect->Play();
}
