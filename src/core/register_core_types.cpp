#include "core/register_core_types.h"

#include "core/game_manager.h"
#include "core/preferences.h"
#include "core/sound_manager.h"
#include "platform/audio/register_audio_types.h"
#include "platform/content/registry.h"

void RegisterCoreTypes() {
  RegisterAudioTypes();  // the sound manager links audio sources
  Registry& r = Registry::Global();
  r.Component<SoundManager>("SoundManager");
  // The process-wide state, read by name: "GameManager.CurrentLevel", "Preferences.Coins".
  r.Record<GameManager>("GameManager");
  r.GlobalInstance<GameManager>([] { return &GameManager::Instance(); });
  r.Record<Preferences>("Preferences");
  r.GlobalInstance<Preferences>([] { return &Preferences::Instance(); });
}
