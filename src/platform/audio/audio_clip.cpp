/*
 * Builds clips from raw samples or through libsndfile. Decode checks the file's header, reads it
 * as 16-bit samples and ends in FromSamples, so both ways pass the same layout checks before a
 * clip exists.
 */
#include "platform/audio/audio_clip.h"

#include <sndfile.h>

#include <atomic>

namespace {

// Longer files are refused rather than decoded into memory: a damaged header can claim anything.
constexpr double kLongestClipSeconds = 15 * 60;

std::uint64_t NextSerial() {
  // The atomic increment gives clips made on different threads different numbers; counting starts
  // at 1.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

struct SoundFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), serial_(NextSerial()), samples_(std::move(samples)), channels_(channels), frequency_(frequency) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples, int channels,
                                                  int frequency) {
  if (channels < 1 || channels > 2 || frequency <= 0) return nullptr;
  // Every frame needs one sample per channel: 5 samples in stereo would leave half a frame, so
  // they are refused.
  if (samples.size() % static_cast<std::size_t>(channels) != 0) return nullptr;
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::filesystem::path& file, const std::string& contentPath,
                                             LoadErrors& errors) {
  auto fail = [&](std::string message) -> std::shared_ptr<AudioClip> {
    errors.Add(contentPath, "", std::move(message));
    return nullptr;
  };

  // libsndfile wants the format field zeroed before a file is opened for reading.
  SF_INFO info{};
  SoundFile sound(sf_open(file.c_str(), SFM_READ, &info));
  // No handle exists after a failed open, so the error text is asked for with a null one.
  if (!sound) return fail(std::string("cannot decode the sound: ") + sf_strerror(nullptr));
  if (info.channels < 1 || info.channels > 2)
    return fail("sounds must be mono or stereo, this one has " + std::to_string(info.channels) + " channels");
  if (info.samplerate <= 0) return fail("the sound has no sample rate");
  if (info.frames <= 0) return fail("the sound holds no samples");
  // The header's claim is tested before the buffer is sized from it. At 44100 Hz, 39690000 frames
  // are exactly 900 seconds and still pass.
  if (static_cast<double>(info.frames) / info.samplerate > kLongestClipSeconds)
    return fail("the sound is longer than 15 minutes; is the file damaged?");

  std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  // Counts frames, not samples, so a stereo buffer holds twice this number of values.
  const sf_count_t read = sf_readf_short(sound.get(), samples.data(), info.frames);
  if (sf_error(sound.get()) != SF_ERR_NO_ERROR)
    return fail(std::string("cannot decode the sound: ") + sf_strerror(sound.get()));
  if (read <= 0) return fail("the sound holds no samples");
  // A file cut short decodes what it has; the clip is as long as what was there.
  samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));

  std::string name = file.stem().string();
  return FromSamples(std::move(name), std::move(samples), info.channels, info.samplerate);
}
