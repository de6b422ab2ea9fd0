/*
 * Moves play state on and mirrors it to the sound device. BeginFrame advances the enabled sources
 * by unscaled frame time, with or without a device, and removes the objects of temporary sources
 * that report their end. Render takes the listener's place once, mixes the voices into DeviceVoice
 * records and passes the whole list to a single Sync, where a voice missing from the list loses
 * its device source.
 */
#include "platform/audio/audio_system.h"

#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mix.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/openal_device.h"
#include "platform/core/enabled_list.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/conventions.h"
#include "platform/time/time.h"

namespace {

// Where the listener stands and looks.
struct Ears {
  Vector3 position{0.0f};
  Quaternion rotation = Quat::identity;
};

Ears CurrentEars() {
  const AudioListener* listener = AudioListener::Active();
  if (!listener) return {};
  return {listener->transform()->position(), listener->transform()->rotation()};
}

// One voice as the device should play it.
DeviceVoice Mix(const AudioSource& source, const AudioVoice& voice, const Ears& ears, bool loop) {
  // The inverse rotation brings the world offset into the listener's frame: a sound 5 units toward
  // +x of a listener facing +x becomes (0, 0, 5). Rotating keeps the length, so it still serves as
  // the distance.
  const Vector3 offset = Math::Inverse(ears.rotation) * (source.transform()->position() - ears.position);
  const float distance = glm::length(offset);
  const float blend = Math::Clamp01(source.spatialBlend);

  DeviceVoice out;
  out.id = voice.id;
  out.clip = voice.clip;
  out.time = voice.time;
  // The listener pause holds the voice on the device only; the voice's own flags are left alone
  // here.
  out.running = voice.running() && !(AudioListener::pause() && !source.ignoreListenerPause);
  out.loop = loop;
  out.pitch = Math::Clamp(source.pitch, 0.0f, 3.0f);
  out.gain = AudioMix::Gain({.volume = source.volume,
                             .volumeScale = voice.volumeScale,
                             .mute = source.mute,
                             .listenerVolume = AudioListener::volume(),
                             .spatialBlend = blend,
                             .minDistance = source.minDistance,
                             .maxDistance = source.maxDistance,
                             .distance = distance});
  // Plain sounds are centred (straight ahead); positional ones come from where they are.
  const Vector3 ahead = Vec3::forward;
  // A source practically on top of the listener has no usable direction, and dividing by a zero
  // distance would spoil the vector.
  const Vector3 toward = distance > 1e-4f ? offset / distance : ahead;
  out.direction = Math::Normalized(Math::Lerp(ahead, toward, blend));
  // Straight behind at blend 0.5, (0, 0, 1) and (0, 0, -1) cancel to zero, so ahead stands in.
  if (out.direction == Vec3::zero) out.direction = ahead;
  return out;
}

}  // namespace

AudioSystem::AudioSystem(Options options) {
  AudioListener::ResetGlobals();
  if (!options.openDevice) return;
  std::string reason;
  device_ = OpenAlDevice::Open(reason);
  if (!device_) Debug::LogWarning("sound: " + reason + "; sounds play silent");
}

AudioSystem::~AudioSystem() = default;

int AudioSystem::deviceSourcesPlaying() const { return device_ ? device_->playingSources() : 0; }
std::size_t AudioSystem::deviceClipBuffers() const { return device_ ? device_->bufferCount() : 0; }

void AudioSystem::BeginFrame() {
  const double dt = Time::unscaledDeltaTime();
  // Copied: removing a finished temporary source must not disturb the walk.
  const std::vector<AudioSource*> sources = EnabledList<AudioSource>::All();
  for (AudioSource* source : sources) {
    if (source->Advance(dt)) continue;
    source->removeWhenDone_ = false;
    Destroy(source->gameObject());
  }
}

void AudioSystem::Render() {
  if (!device_) return;
  const Ears ears = CurrentEars();
  std::vector<DeviceVoice>& voices = voices_;
  for (const AudioSource* source : EnabledList<AudioSource>::All()) {
    // A main voice whose clip is no longer the one assigned is left out, which silences it in this
    // frame's Sync.
    if (source->mainVoice().playing && source->mainVoice().clip == source->clip)
      voices.push_back(Mix(*source, source->mainVoice(), ears, source->loop));
    for (const AudioVoice& shot : source->oneShots()) voices.push_back(Mix(*source, shot, ears, false));
  }
  device_->Sync(voices);
  voices.clear();  // lets go of the clips until the next frame names them again
}
