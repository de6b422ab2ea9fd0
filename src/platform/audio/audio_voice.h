#pragma once
// One sound being played: which clip, where in it, and whether it runs. An AudioSource has one
// main voice (its clip) and any number of one-shot voices. The play state is kept here, on frame
// time, whether or not a sound device exists; the device only mirrors it.

#include <cstdint>
#include <memory>

class AudioClip;

struct AudioVoice {
  /// Unique per voice in the process; the device keys its sources by it.
  std::uint64_t id = NextId();
  std::shared_ptr<AudioClip> clip;
  /// Seconds into the clip (at pitch 1).
  double time = 0;
  float volumeScale = 1;
  bool playing = false;
  bool paused = false;

  /// Starts `clip` from `from` seconds.
  void Start(std::shared_ptr<AudioClip> sound, double from = 0);
  /// Stops and lets go of the clip.
  void Stop();
  /// Moves on by `seconds` of sound (frame time x pitch). A voice that reaches the end stops, or
  /// wraps when `loop`. Returns whether it still plays.
  bool Advance(double seconds, bool loop);
  /// Playing and not paused: the time moves on.
  bool running() const { return playing && !paused; }

  static std::uint64_t NextId();
};
