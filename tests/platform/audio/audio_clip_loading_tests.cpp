// Clips from files: decoding, the generated sounds of the build, and files that are not sounds.

#include <gtest/gtest.h>

#include <fstream>

#include "audio_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/register_audio_types.h"
#include "platform/content/asset.h"
#include "platform/content/content_folder.h"
#include "platform/content/context.h"
#include "platform/content/scene_builder.h"
#include "platform/content/test_content_folder.h"
#include "platform/scene/scene.h"

namespace {

// Audio types are registered before a test body runs, because building a scene with an
// "AudioSource" component depends on them. Each test gets a fresh fixture, and files it writes
// below folder.root() are loaded by their path relative to that root.
class ClipLoading : public ::testing::Test {
 protected:
  ClipLoading() { RegisterAudioTypes(); }
  TestContentFolder folder;
};

// A 16-bit PCM WAV file written byte by byte (independent of the decoder under test).
// `claimedFrames` (when not 0) is what the header says, to write files cut short.
void WriteWav(const std::filesystem::path& file, int channels, int rate, int frames, int claimedFrames = 0) {
  // An ofstream does not create missing folders, so "audio" has to exist before the file is
  // opened.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  // Both helpers copy the integer's bytes as they lie in memory, which gives the little-endian
  // fields of WAV on a little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes per sample: 22050 stereo frames make 88200 bytes. With claimedFrames the header
  // promises more than is written; 8000 claimed mono frames announce 16000 bytes while 400 real
  // ones supply 800.
  const std::uint32_t bytes = static_cast<std::uint32_t>((claimedFrames ? claimedFrames : frames) * channels * 2);
  out << "RIFF";
  // The RIFF size leaves out its own first 8 bytes. The 36 is 4 for "WAVE", 24 for the format
  // chunk with its header, and 8 for the data chunk's header.
  u32(36 + bytes);
  out << "WAVEfmt ";
  // Size of the format chunk's body: the six fields that follow, from the PCM tag to the bits per
  // sample.
  u32(16);
  u16(1);  // PCM
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out << "data";
  u32(bytes);
  // The loop runs over the real frame count, not the claimed one. Samples climb from 0 to 6000 in
  // steps of 1000 and start over every seven samples.
  for (int i = 0; i < frames * channels; ++i) u16(static_cast<std::uint16_t>(1000 * (i % 7)));
}

TEST_F(ClipLoading, AWavFileGivesItsLengthChannelsAndFrequency) {
  WriteWav(folder.root() / "audio/horn.wav", 2, 22050, 22050);
  LoadErrors errors;
  auto clip = Assets::Load<AudioClip>("audio/horn.wav", errors);
  ASSERT_NE(clip, nullptr) << errors.ToString();
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  // 22050 frames at 22050 Hz last one second; counting the two channels as extra frames would give
  // 2.
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  // The clip's name is the file name without its folder and extension.
  EXPECT_EQ(clip->name(), "horn");
  EXPECT_EQ(Assets::Load<AudioClip>("audio/horn.wav", errors), clip) << "one clip per path, shared";
}

// One file that must not load: a label for failure output, the content to write, and a part of the
// expected error message.
struct BadFileCase {
  const char* what;
  const char* bytes;
  const char* message;
};

TEST_F(ClipLoading, AFileThatIsNotASoundIsALoadErrorNamingIt) {
  const BadFileCase cases[] = {
      {"text", "this is not a sound", "cannot decode"},
      {"a header and nothing else", "RIFF\x24\x00\x00\x00WAVEfmt ", "cannot decode"},
      {"empty", "", "cannot decode"},
  };
  int n = 0;
  for (const BadFileCase& c : cases) {
    // Every case gets its own path, because clips are shared by path and the cases should not
    // affect each other.
    const std::string path = "audio/broken" + std::to_string(n++) + ".wav";
    folder.Write(path, std::string(c.bytes));
    LoadErrors errors;
    EXPECT_EQ(Assets::Load<AudioClip>(path, errors), nullptr) << c.what;
    // A fatal check, since front() below needs at least one error to be there.
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_EQ(errors.front().file, path) << c.what;
    EXPECT_NE(errors.front().message.find(c.message), std::string::npos) << c.what << ": " << errors.ToString();
  }
}

TEST_F(ClipLoading, SurroundSoundIsRefusedAndAFileCutShortKeepsWhatItHas) {
  // Three channels is the smallest count above stereo. The file is otherwise well formed, so the
  // refusal is about the channels and not about decoding.
  WriteWav(folder.root() / "audio/surround.wav", 3, 8000, 100);
  LoadErrors errors;
  EXPECT_EQ(Assets::Load<AudioClip>("audio/surround.wav", errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().message.find("mono or stereo"), std::string::npos) << errors.ToString();

  WriteWav(folder.root() / "audio/cut.wav", 1, 8000, 400, /*claimedFrames=*/8000);
  // A second list keeps the refusal above out of this load's messages. A data chunk shorter than
  // its header says is no failure: the 400 frames present are kept and the other 7600 are not made
  // up.
  LoadErrors cut;
  auto clip = Assets::Load<AudioClip>("audio/cut.wav", cut);
  ASSERT_NE(clip, nullptr) << cut.ToString();
  EXPECT_EQ(clip->frames(), 400u);
}

TEST_F(ClipLoading, AMissingFileIsALoadErrorNamingIt) {
  LoadErrors errors;
  EXPECT_EQ(Assets::Load<AudioClip>("audio/no_such_sound.wav", errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().file, "audio/no_such_sound.wav");
  EXPECT_NE(errors.front().message.find("no such file"), std::string::npos) << errors.ToString();
}

TEST_F(ClipLoading, PathsThatLeaveTheFoldersAreRefused) {
  // The three ways out are a leading "..", an absolute path, and a path that enters a folder and
  // then climbs two levels, ending one above the root.
  for (const char* path : {"../audio/engine_loop.wav", "/etc/passwd", "audio/../../engine_loop.wav"}) {
    LoadErrors errors;
    EXPECT_EQ(Assets::Load<AudioClip>(path, errors), nullptr) << path;
    EXPECT_FALSE(errors.empty()) << path;
  }
}

TEST_F(ClipLoading, GeneratedSoundsAreFoundWhenTheContentFolderLacksThem) {
  ASSERT_FALSE(Content::GeneratedRoot().empty()) << "the build names its generated content folder";
  LoadErrors errors;
  // This test writes no such file, so the clip can only come from the generated folder.
  auto clip = Assets::Load<AudioClip>("audio/engine_loop.wav", errors);
  ASSERT_NE(clip, nullptr) << errors.ToString();
  EXPECT_GT(clip->length(), 0.5f);

  // A file in the content folder wins over the generated one of the same name.
  WriteWav(folder.root() / "audio/gun_fire.wav", 1, 8000, 100);
  // The frame count tells the two sources apart, as 100 is what was just written. The name must be
  // one not loaded before, because a repeated load may hand back the clip already shared under
  // that path.
  auto recorded = Assets::Load<AudioClip>("audio/gun_fire.wav", errors);
  ASSERT_NE(recorded, nullptr) << errors.ToString();
  EXPECT_EQ(recorded->frames(), 100u);
}

TEST_F(ClipLoading, ASceneNamingABrokenClipFailsWithTheFieldAndFile) {
  folder.Write("audio/broken.wav", "RIFF-but-not-really");
  folder.Write("scenes/Test.json", R"({"objects": [
    {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "audio/broken.wav"}]}]})");
  LoadErrors errors;
  // One clip that fails to load fails the whole scene: the result is null, and the decoder's
  // message is passed on through the same error list.
  std::unique_ptr<Scene> scene = BuildScene("scenes/Test.json", "Test", 0, errors);
  EXPECT_EQ(scene, nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.ToString().find("audio/broken.wav"), std::string::npos) << errors.ToString();
  EXPECT_NE(errors.ToString().find("cannot decode"), std::string::npos) << errors.ToString();
}

TEST_F(ClipLoading, ASceneSetsTheSourceAndRangesAreChecked) {
  WriteWav(folder.root() / "audio/horn.wav", 1, 8000, 800);
  folder.Write("scenes/Good.json", R"({"objects": [
    {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "audio/horn.wav", "loop": true,
      "volume": 0.25, "pitch": 1.5, "spatialBlend": 1, "minDistance": 5, "playOnAwake": false}]}]})");
  LoadErrors errors;
  std::unique_ptr<Scene> scene = BuildScene("scenes/Good.json", "Good", 0, errors);
  ASSERT_NE(scene, nullptr) << errors.ToString();
  auto* source = scene->FindPath("/Speaker")->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip->frames(), 800u);
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.25f);
  EXPECT_FLOAT_EQ(source->pitch, 1.5f);
  EXPECT_FALSE(source->playOnAwake);

  // A volume of 4 is refused while the scene is built, unlike in AudioMix::Gain, which clamps such
  // values when mixing.
  folder.Write("scenes/Bad.json", R"({"objects": [
    {"name": "Speaker", "components": [{"type": "AudioSource", "volume": 4}]}]})");
  LoadErrors bad;
  EXPECT_EQ(BuildScene("scenes/Bad.json", "Bad", 0, bad), nullptr);
  EXPECT_NE(bad.ToString().find("volume"), std::string::npos) << bad.ToString();
}

}  // namespace
