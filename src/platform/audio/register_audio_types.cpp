/*
 * Registers the clip loader and both audio components exactly once, by doing the work in the
 * initialiser of a function-local static.
 */
#include "platform/audio/register_audio_types.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"

void RegisterAudioTypes() {
  static const bool registered = [] {
    Audio::RegisterClipLoader();
    Registry::Global().Component<AudioSource>("AudioSource");
    Registry::Global().Component<AudioListener>("AudioListener");
    return true;
  }();
  (void)registered;
}
