/*
 * Converts a float signal to 16-bit samples and hands them to libsndfile in one write, returning
 * the library's failures as text.
 */
#include "synth/wav_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Synth {

std::string WriteWav(const std::filesystem::path& file, const Signal& signal) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!out) return sf_strerror(nullptr);
  std::vector<std::int16_t> samples(signal.size());
  std::transform(signal.begin(), signal.end(), samples.begin(), [](float s) {
    // Clamping first keeps overshoots from wrapping in the 16-bit cast; -1 maps to -32767, so the
    // scale is symmetric.
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  const sf_count_t written = sf_write_short(out, samples.data(), static_cast<sf_count_t>(samples.size()));
  std::string error = written == static_cast<sf_count_t>(samples.size()) ? "" : sf_strerror(out);
  // Closing can fail too; an earlier write error is kept as the first cause.
  if (sf_close(out) != 0 && error.empty()) error = "cannot finish the file";
  return error;
}

}  // namespace Synth
