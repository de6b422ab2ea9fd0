/*
 * Keeps the playback state of a source: one main voice for the clip field and a list of one-shot
 * voices that overlap it. Play, Pause and SetTime only change that state; Advance moves it through
 * time and reports when a temporary source is finished. Enabled sources are in a shared list.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/content/registry.h"
#include "platform/core/enabled_list.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

void AudioSource::Describe(Fields<AudioSource>& f) {
  f.Field("clip", &AudioSource::clip);
  f.Field("playOnAwake", &AudioSource::playOnAwake).Help("start playing when enabled");
  f.Field("loop", &AudioSource::loop);
  f.Field("mute", &AudioSource::mute);
  f.Field("volume", &AudioSource::volume).Range(0, 1);
  f.Field("pitch", &AudioSource::pitch).Range(0, 3).Help("playback speed, 1 = as recorded");
  f.Field("spatialBlend", &AudioSource::spatialBlend).Range(0, 1).Help("0 = plain stereo, 1 = positional");
  f.Field("minDistance", &AudioSource::minDistance).Min(0).Unit("units");
  f.Field("maxDistance", &AudioSource::maxDistance).Min(0).Unit("units");
  f.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
  f.Method("Play", &AudioSource::Play);
  f.Method("Stop", &AudioSource::Stop);
  f.Method("Pause", &AudioSource::Pause);
  f.Method("UnPause", &AudioSource::UnPause);
}

AudioSource::~AudioSource() { EnabledList<AudioSource>::Leave(this); }

void AudioSource::OnEnable() {
  EnabledList<AudioSource>::Join(this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  EnabledList<AudioSource>::Leave(this);
}

// The clip field can be changed directly while the main voice still holds the old sound. Methods
// that depend on the voice call this first, so a swapped clip stops the old sound.
void AudioSource::RefreshClip() {
  if (main_.playing && main_.clip != clip) main_.Stop();
}

void AudioSource::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource: cannot play \"" + clip->name() + "\" on a disabled source (" + gameObject()->path() +
                      ")");
    return;
  }
  // An idle voice holding this clip starts from its stored time, so SetTime(2) followed by Play
  // begins at 2 seconds. A voice still marked as playing, even if paused, starts again from 0.
  const bool resume = !main_.playing && main_.clip == clip;
  main_.Start(clip, resume ? main_.time : 0.0);
}

void AudioSource::Stop() {
  main_.Stop();
  oneShots_.clear();
}

void AudioSource::Pause() {
  RefreshClip();
  if (main_.playing) main_.paused = true;
  for (AudioVoice& v : oneShots_) v.paused = true;
}

void AudioSource::UnPause() {
  RefreshClip();
  main_.paused = false;
  for (AudioVoice& v : oneShots_) v.paused = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> sound, float volumeScale) {
  if (!sound || !isActiveAndEnabled()) return;
  AudioVoice& voice = oneShots_.emplace_back();
  voice.volumeScale = std::max(volumeScale, 0.0f);
  voice.Start(std::move(sound));
}

// Covers the main voice only; one-shots do not count, and a swapped clip reads as not playing at
// once.
bool AudioSource::isPlaying() const { return main_.running() && main_.clip == clip; }

void AudioSource::SetTime(float seconds) {
  RefreshClip();
  if (!clip) return;
  // Tying the voice to the clip lets the next Play recognize it and keep this position.
  main_.clip = clip;
  main_.time = std::clamp(static_cast<double>(seconds), 0.0, clip->lengthSeconds());
}

// Returns false only when a temporary source has nothing left to play. Under the listener's pause
// it returns true without moving any voice.
bool AudioSource::Advance(double seconds) {
  RefreshClip();
  if (AudioListener::pause() && !ignoreListenerPause) return true;
  // Pitch scales the time covered: 0.02 seconds at pitch 2 advance the sound by 0.04.
  const double step = seconds * std::clamp(pitch, 0.0f, 3.0f);
  main_.Advance(step, loop);
  for (AudioVoice& v : oneShots_) v.Advance(step, false);
  std::erase_if(oneShots_, [](const AudioVoice& v) { return !v.playing; });
  return !(removeWhenDone_ && !main_.playing && oneShots_.empty());
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> sound, const Vector3& position, float volume) {
  if (!sound) return;
  if (!World::Current()) {
    Debug::LogError("AudioSource.PlayClipAtPoint: no running world to play \"" + sound->name() + "\" in");
    return;
  }
  GameObject* object = CreateGameObject("One shot audio");
  object->transform()->SetPosition(position);
  // The clip is assigned only after the component is added, so an OnEnable during the add finds no
  // clip to play; the explicit Play below starts the sound once everything is set.
  auto* source = object->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = std::move(sound);
  source->spatialBlend = 1;
  source->volume = std::clamp(volume, 0.0f, 1.0f);
  source->removeWhenDone_ = true;
  source->Play();
}
