#pragma once
// The sound device behind the AudioSystem (OpenAL Soft). It owns nothing of the play state: each
// frame it is told which voices exist and how they sound, and brings its own sources in line.
// OpenAL types stay in openal_device.cpp.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/math/types.h"

class AudioClip;

/// How one voice should sound right now.
struct DeviceVoice {
  std::uint64_t id = 0;
  std::shared_ptr<AudioClip> clip;
  double time = 0;     // seconds into the clip
  bool running = false;  // false: held where it is
  bool loop = false;
  float gain = 1;
  float pitch = 1;
  /// Direction of the sound from the listener in the listener's frame (x right, y up, z ahead);
  /// straight ahead sounds centred.
  Vector3 direction{0, 0, 1};
};

class OpenAlDevice {
 public:
  /// Opens the default output; nullptr, with the reason, when there is none (no sound card, CI).
  static std::unique_ptr<OpenAlDevice> Open(std::string& reason);
  ~OpenAlDevice();
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  /// Makes the device play exactly `voices`: new ones start, changed ones follow, missing ones
  /// stop and are freed. Clip buffers are shared per clip and freed once no clip holds them.
  void Sync(std::span<const DeviceVoice> voices);

  /// Device sources playing now.
  int playingSources() const;
  /// Clip buffers held now.
  std::size_t bufferCount() const;

 private:
  struct State;
  explicit OpenAlDevice(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};
