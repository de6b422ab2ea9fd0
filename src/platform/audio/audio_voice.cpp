#include "platform/audio/audio_voice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace {
// Frame times are floats: 100 frames of 0.02 s add up to a hair under 2 s. A clip that is this
// close to its end has ended (well under one sample at any rate the game uses).
constexpr double kEndTolerance = 1e-6;
}  // namespace

std::uint64_t AudioVoice::NextId() {
  static std::uint64_t next = 1;
  return next++;
}

void AudioVoice::Start(std::shared_ptr<AudioClip> sound, double from) {
  clip = std::move(sound);
  playing = clip != nullptr;
  paused = false;
  time = clip ? std::clamp(from, 0.0, clip->lengthSeconds()) : 0.0;
}

void AudioVoice::Stop() {
  clip.reset();  // a stopped voice holds no sound alive
  playing = false;
  paused = false;
  time = 0;
}

bool AudioVoice::Advance(double seconds, bool loop) {
  if (!running()) return playing;
  const double length = clip ? clip->lengthSeconds() : 0.0;
  if (length <= 0) {
    Stop();
    return false;
  }
  time += std::max(seconds, 0.0);
  if (time + kEndTolerance < length) return true;
  if (loop) {
    time = std::fmod(time, length);
    if (length - time <= kEndTolerance) time = 0;
    return true;
  }
  Stop();
  return false;
}
