/*
 * Keeps the process-wide pause and volume, and finds the active listener through the shared list
 * that listeners join when enabled and leave when disabled.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/core/enabled_list.h"

namespace {

struct ListenerGlobals {
  bool paused = false;
  float volume = 1;
};

ListenerGlobals& Globals() {
  static ListenerGlobals globals;
  return globals;
}

}  // namespace

// Leaves the list here too, so no dangling pointer remains if OnDisable did not run first.
AudioListener::~AudioListener() { EnabledList<AudioListener>::Leave(this); }

bool AudioListener::pause() { return Globals().paused; }
void AudioListener::SetPause(bool paused) { Globals().paused = paused; }
float AudioListener::volume() { return Globals().volume; }
void AudioListener::SetVolume(float volume) { Globals().volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioListener::ResetGlobals() {
  Globals().paused = false;
  Globals().volume = 1;
}

AudioListener* AudioListener::Active() {
  const auto& enabled = EnabledList<AudioListener>::All();
  // When the front listener leaves, the next in the list takes over.
  return enabled.empty() ? nullptr : enabled.front();
}

void AudioListener::OnEnable() { EnabledList<AudioListener>::Join(this); }

void AudioListener::OnDisable() { EnabledList<AudioListener>::Leave(this); }
