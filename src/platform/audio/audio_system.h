#pragma once
// AudioSystem: moves every AudioSource's play state on by the real frame time at the start of
// each frame, and in a window mirrors it on the sound device. Without a device (headless, CI,
// no sound card) the same play state runs silent, so runs agree with and without sound.
//   AudioSystem audio({.openDevice = !config.headless});
//   engine.AddSystem(audio);   // the system must outlive the engine or be removed first

#include <memory>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/audio/openal_device.h"

class AudioSystem final : public EngineSystem {
 public:
  struct Options {
    /// Try the default sound output; when it cannot be opened the system runs silent.
    bool openDevice = true;
  };

  /// Resets the listener pause and volume; opens the device if asked (logs when there is none).
  explicit AudioSystem(Options options);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// A sound device is open and playing what the sources play.
  bool hasDevice() const { return device_ != nullptr; }
  /// Device sources sounding right now (0 without a device).
  int deviceSourcesPlaying() const;
  /// Clip buffers the device holds (one per clip in use; 0 without a device).
  std::size_t deviceClipBuffers() const;

  int priority() const override { return 100; }
  /// Advances play state by Time::unscaledDeltaTime(): sound follows real frame time.
  void BeginFrame() override;
  /// Brings the device in line with the sources (window mode).
  void Render() override;

 private:
  std::unique_ptr<OpenAlDevice> device_;
  std::vector<DeviceVoice> voices_;  // Render's scratch: emptied after each sync, capacity kept
};
