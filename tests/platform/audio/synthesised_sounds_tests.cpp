// The sounds the build synthesises: each is as long as the game expects, far from silent, and
// has its energy where a sound of its kind has it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/audio_clip.h"
#include "platform/audio/register_audio_types.h"
#include "platform/content/asset.h"
#include "spectrum.h"

namespace {

enum class Form {
  Once,        // plays once
  Struck,      // plays once, starts loud and dies away (impacts, shots)
  Loop,        // repeats without a seam and holds its loudness (engine, music)
  RhythmLoop,  // repeats without a seam, in beats with quiet between (steps, ticks)
};

struct SoundCase {
  const char* name;
  double seconds;
  Form form;
  double peakLowHz, peakHighHz;  // where the strongest frequency lies
};

constexpr SoundCase kSounds[] = {
    {"engine_loop", 2.0, Form::Loop, 30, 200},
    {"engine_start", 2.0, Form::Once, 20, 200},
    {"skid_loop", 1.5, Form::Loop, 700, 2000},
    {"crash_1", 1.3, Form::Struck, 25, 150},
    {"crash_2", 1.65, Form::Struck, 25, 150},
    {"gear_shift_1", 0.25, Form::Struck, 60, 250},
    {"gear_shift_2", 0.32, Form::Struck, 60, 250},
    {"gun_fire", 0.45, Form::Struck, 40, 4000},
    {"blast", 2.4, Form::Struck, 20, 150},
    {"transformation", 1.8, Form::Once, 200, 2000},
    {"target_locked", 0.55, Form::Once, 1200, 1900},
    {"target_neutralised", 0.95, Form::Once, 700, 1400},
    {"footsteps_walk", 1.0, Form::RhythmLoop, 50, 200},
    {"footsteps_fly", 1.0, Form::RhythmLoop, 40, 1000},
    {"music_loop", 16.0, Form::Loop, 80, 1000},
    {"level_complete", 2.8, Form::Once, 250, 1100},
    {"level_failed", 2.8, Form::Once, 250, 800},
    {"countdown", 1.0, Form::RhythmLoop, 950, 1050},
};

std::shared_ptr<AudioClip> LoadSound(const std::string& name) {
  RegisterAudioTypes();
  LoadErrors errors;
  auto clip = Assets::Load<AudioClip>("audio/" + name + ".wav", errors);
  EXPECT_NE(clip, nullptr) << errors.ToString();
  return clip;
}

std::size_t Samples(double seconds, int rate) { return static_cast<std::size_t>(seconds * rate); }

// The largest step between neighbouring samples.
int LargestStep(std::span<const std::int16_t> s) {
  int largest = 0;
  for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
  return largest;
}

TEST(SynthesisedSounds, EachSoundsLikeWhatItIsNamed) {
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.name);
    auto clip = LoadSound(c.name);
    if (!clip) continue;
    const auto s = clip->samples();
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), c.seconds, 0.01);
    EXPECT_GT(TestAudio::Rms(s), 0.04) << "far from silent";

    const auto spectrum = TestAudio::Spectrum(s, 1 << 16);
    const double peak = TestAudio::PeakFrequency(spectrum, clip->frequency());
    EXPECT_GE(peak, c.peakLowHz);
    EXPECT_LE(peak, c.peakHighHz);

    const std::size_t tenth = Samples(0.1, clip->frequency());
    const double first = TestAudio::Rms(s.first(tenth));
    const double last = TestAudio::Rms(s.last(tenth));
    if (c.form == Form::Struck) {
      EXPECT_GT(first, 20 * last) << "an impact dies away";
    }
    if (c.form == Form::Loop || c.form == Form::RhythmLoop) {
      // Seamless: going from the last sample back to the first is no bigger a step than the
      // sound itself takes anywhere.
      EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s));
    }
    if (c.form == Form::Loop) {
      EXPECT_GT(last, 0.5 * first) << "a held loop keeps its loudness to the seam";
    }
  }
}

TEST(SynthesisedSounds, TheGunCracksAtOnce) {
  auto clip = LoadSound("gun_fire");
  ASSERT_NE(clip, nullptr);
  const auto s = clip->samples();
  const auto loudest = std::max_element(s.begin(), s.end(), [](auto a, auto b) { return std::abs(a) < std::abs(b); });
  EXPECT_LT(static_cast<double>(loudest - s.begin()) / clip->frequency(), 0.01);
  EXPECT_GT(TestAudio::Centroid(TestAudio::Spectrum(s, 1 << 15), clip->frequency()), 400) << "a crack, not a thud";
}

TEST(SynthesisedSounds, TheSkidIsBrightNoiseAndTheEngineIsLowAndHarmonic) {
  auto skid = LoadSound("skid_loop");
  auto engine = LoadSound("engine_loop");
  ASSERT_TRUE(skid && engine);
  EXPECT_GT(TestAudio::Centroid(TestAudio::Spectrum(skid->samples(), 1 << 16), skid->frequency()), 800);
  // The engine's harmonics stand on its 40 Hz firing rate.
  const auto spectrum = TestAudio::Spectrum(engine->samples(), 1 << 16);
  for (double harmonic : {40.0, 80.0, 120.0}) {
    const double found = TestAudio::PeakFrequency(spectrum, engine->frequency(), harmonic - 10, harmonic + 10);
    EXPECT_NEAR(found, harmonic, 1.5) << "harmonic " << harmonic;
  }
}

// Energy within a quarter tone of a MIDI note.
double NoteEnergy(const std::vector<double>& spectrum, int rate, int midi) {
  const double hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  const double binHz = rate / (2.0 * static_cast<double>(spectrum.size()));
  double energy = 0;
  for (std::size_t i = static_cast<std::size_t>(hz * std::pow(2.0, -1 / 24.0) / binHz);
       i <= static_cast<std::size_t>(hz * std::pow(2.0, 1 / 24.0) / binHz) && i < spectrum.size(); ++i)
    energy += spectrum[i] * spectrum[i];
  return energy;
}

TEST(SynthesisedSounds, TheMusicWalksAChordProgression) {
  auto music = LoadSound("music_loop");
  ASSERT_NE(music, nullptr);
  // Am F C G, twice, a bar every 2 s: the strongest bass note of each bar is its chord's root.
  const int roots[] = {45, 41, 48, 43, 45, 41, 48, 43};
  const std::size_t bar = Samples(2.0, music->frequency());
  for (int b = 0; b < 8; ++b) {
    const auto spectrum = TestAudio::Spectrum(music->samples().subspan(b * bar, bar), 1 << 17);
    int strongest = 0;
    double best = -1;
    for (int midi = 36; midi < 52; ++midi) {
      const double e = NoteEnergy(spectrum, music->frequency(), midi);
      if (e > best) {
        best = e;
        strongest = midi;
      }
    }
    EXPECT_EQ(strongest, roots[b]) << "bar " << b + 1;
  }
}

}  // namespace
