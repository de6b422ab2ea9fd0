#include "core/register_core_types.h"

#include "core/sound_manager.h"
#include "platform/audio/register_audio_types.h"
#include "platform/content/registry.h"

void RegisterCoreTypes() {
  RegisterAudioTypes();  // the sound manager links audio sources
  Registry::Global().Component<SoundManager>("SoundManager");
}
