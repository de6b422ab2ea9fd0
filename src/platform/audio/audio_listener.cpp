#include "platform/audio/audio_listener.h"

#include <algorithm>


namespace {

struct ListenerGlobals {
  bool paused = false;
  float volume = 1;
  std::vector<AudioListener*> enabled;
};

ListenerGlobals& Globals() {
  static ListenerGlobals globals;
  return globals;
}

}  // namespace

AudioListener::~AudioListener() {
  if (joined_) std::erase(Globals().enabled, this);
}

bool AudioListener::pause() { return Globals().paused; }
void AudioListener::SetPause(bool paused) { Globals().paused = paused; }
float AudioListener::volume() { return Globals().volume; }
void AudioListener::SetVolume(float volume) { Globals().volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioListener::ResetGlobals() {
  Globals().paused = false;
  Globals().volume = 1;
}

AudioListener* AudioListener::Active() {
  const auto& enabled = Globals().enabled;
  return enabled.empty() ? nullptr : enabled.front();
}

void AudioListener::OnEnable() {
  if (joined_) return;
  Globals().enabled.push_back(this);
  joined_ = true;
}

void AudioListener::OnDisable() {
  std::erase(Globals().enabled, this);
  joined_ = false;
}
