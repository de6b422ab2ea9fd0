#pragma once
// AudioSource: a component that plays sound clips at its object's position.
//   source->clip = clip; source->loop = true; source->Play();
//   source->PlayOneShot(shot, 0.5f);                 // layered over the clip
//   AudioSource::PlayClipAtPoint(blast, position);   // a temporary object, removed when done
// Play state runs on real frame time (unaffected by the time scale, stopped by the listener
// pause) whether or not a sound device exists, so isPlaying() and clip ends behave alike in a
// window and headless. The AudioSystem advances it; without one, time does not move.

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_voice.h"
#include "platform/core/component.h"
#include "platform/math/types.h"

template <class T>
class Fields;

class AudioSource : public Behaviour {
 public:
  // --- settings (read every frame, so changes take effect at once) ---
  /// The clip Play() plays. Assigning another clip stops the one playing.
  std::shared_ptr<AudioClip> clip;
  /// Start playing when the source is enabled (at load, on activation, on SetEnabled(true)).
  bool playOnAwake = true;
  bool loop = false;
  bool mute = false;
  /// 0..1.
  float volume = 1;
  /// Playback speed; 2 plays twice as fast and an octave up. 0..3.
  float pitch = 1;
  /// 0: plain stereo (no distance, no direction); 1: fully positional.
  float spatialBlend = 0;
  /// Distance (scene units) within which a positional sound is at full volume.
  float minDistance = 1;
  /// Distance beyond which it gets no quieter.
  float maxDistance = 500;
  /// Keeps playing while the listener is paused (pause-menu sounds).
  bool ignoreListenerPause = false;

  ~AudioSource() override;

  /// Plays `clip` from the start (or from the time set while stopped). Does nothing without a clip.
  void Play();
  /// Stops the clip and every one-shot; the time goes back to 0.
  void Stop();
  /// Holds the clip and the one-shots where they are.
  void Pause();
  void UnPause();
  /// Plays `sound` once over whatever plays, at volume x volumeScale; ignores `loop` and `clip`.
  void PlayOneShot(std::shared_ptr<AudioClip> sound, float volumeScale = 1);

  /// The clip is playing (also while paused by the listener; not while paused by Pause()).
  bool isPlaying() const;
  /// Seconds into the clip.
  float time() const { return static_cast<float>(main_.time); }
  /// Moves the clip to `seconds` (clamped to its length); while stopped, where Play() starts.
  void SetTime(float seconds);
  /// One-shots still sounding.
  std::size_t oneShotCount() const { return oneShots_.size(); }

  /// Makes a temporary object at `position` that plays `sound` fully positional at `volume` and
  /// removes itself when the sound ends (which needs an AudioSystem to move time on).
  static void PlayClipAtPoint(std::shared_ptr<AudioClip> sound, const Vector3& position, float volume = 1);

  static void Describe(Fields<AudioSource>& f);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  /// Moves every voice on by `seconds` of frame time. Returns false when a temporary source ended.
  bool Advance(double seconds);
  void RefreshClip();
  const AudioVoice& mainVoice() const { return main_; }
  const std::vector<AudioVoice>& oneShots() const { return oneShots_; }

  AudioVoice main_;
  std::vector<AudioVoice> oneShots_;
  bool removeWhenDone_ = false;
};
