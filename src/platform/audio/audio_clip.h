#pragma once
// AudioClip: a decoded sound, shared by every source that plays it. Loaded from WAV or OGG files
// of the content folder ("audio/engine_loop.wav") or made at run time from samples. Immutable
// once made, so any number of sources (and the sound device) may read it at once.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/load_error.h"

class AudioClip {
 public:
  /// A clip from interleaved 16-bit samples; channels 1 or 2, frequency in Hz (> 0).
  /// Returns nullptr when the layout is impossible (no channels, a partial frame).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples, int channels,
                                                int frequency);

  /// Decodes a WAV or OGG file; errors name `contentPath`. nullptr on failure, never throws.
  static std::shared_ptr<AudioClip> Decode(const std::filesystem::path& file, const std::string& contentPath,
                                           LoadErrors& errors);

  const std::string& name() const { return name_; }
  /// Unique per clip in the process (never reused, unlike an address).
  std::uint64_t serial() const { return serial_; }
  /// Seconds of sound at pitch 1.
  float length() const { return static_cast<float>(lengthSeconds()); }
  double lengthSeconds() const { return static_cast<double>(frames()) / frequency_; }
  int channels() const { return channels_; }
  /// Sample frames per second.
  int frequency() const { return frequency_; }
  /// Sample frames (one sample per channel each).
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  /// Interleaved samples, channels() per frame.
  std::span<const std::int16_t> samples() const { return samples_; }

 private:
  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

  std::string name_;
  std::uint64_t serial_;
  std::vector<std::int16_t> samples_;
  int channels_;
  int frequency_;
};

namespace Audio {

/// Registers the sound clip loader (RegisterAudioTypes does it).
void RegisterClipLoader();

}  // namespace Audio
