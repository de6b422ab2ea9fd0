// With a sound device the device mirrors the play state; the play state itself is the same as
// without one. The tests use OpenAL Soft's null output, which plays to nowhere on any machine.

#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_fixture.h"

namespace {

// Before any device is opened in this process (unless the runner chose an output itself).
const bool kNullOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

class WithDevice : public AudioFixture {
 protected:
  WithDevice() : AudioFixture({.openDevice = true}, /*headless=*/false) {}
};

TEST_F(WithDevice, TheDeviceFollowsPlayOneShotsPauseAndStop) {
  ASSERT_TRUE(kNullOutput);
  ASSERT_TRUE(audio.hasDevice());
  AudioSource* source = MakeSource(ToneClip(2));
  source->loop = true;
  source->Play();
  engine.Tick(0.02f);
  EXPECT_EQ(audio.deviceSourcesPlaying(), 1);

  source->PlayOneShot(ToneClip(1.0, "shot"));
  engine.Tick(0.02f);
  EXPECT_EQ(audio.deviceSourcesPlaying(), 2);

  AudioListener::SetPause(true);
  engine.Tick(0.02f);
  EXPECT_EQ(audio.deviceSourcesPlaying(), 0);
  AudioListener::SetPause(false);
  engine.Tick(0.02f);
  EXPECT_EQ(audio.deviceSourcesPlaying(), 2);

  source->Stop();
  engine.Tick(0.02f);
  EXPECT_EQ(audio.deviceSourcesPlaying(), 0);

  source->Play();
  engine.Tick(0.02f);
  EXPECT_EQ(audio.deviceSourcesPlaying(), 1);
  source->gameObject()->SetActive(false);
  engine.Tick(0.02f);
  EXPECT_EQ(audio.deviceSourcesPlaying(), 0);
}

TEST_F(WithDevice, ClipsShareOneBufferThatGoesWithTheClip) {
  ASSERT_TRUE(audio.hasDevice());
  auto engineNoise = ToneClip(1, "engine");
  AudioSource* left = MakeSource(engineNoise, "Left");
  AudioSource* right = MakeSource(engineNoise, "Right");
  AudioSource* other = MakeSource(ToneClip(1, "skid"), "Other");
  for (AudioSource* s : {left, right, other}) {
    s->loop = true;
    s->Play();
  }
  engine.Tick(0.02f);
  EXPECT_EQ(audio.deviceSourcesPlaying(), 3);
  EXPECT_EQ(audio.deviceClipBuffers(), 2u);

  Destroy(other->gameObject());
  engine.Tick(0.02f);  // destroyed at the end of this frame
  engine.Tick(0.02f);  // the device lets go of its source, and the buffer of the clip nobody holds
  EXPECT_EQ(audio.deviceClipBuffers(), 1u);
  left->clip.reset();
  right->clip.reset();
  engineNoise.reset();
  engine.Tick(0.02f);
  EXPECT_EQ(audio.deviceSourcesPlaying(), 0);
  EXPECT_EQ(audio.deviceClipBuffers(), 0u);
}

TEST_F(WithDevice, PlayStateIsTheSameAsWithoutADevice) {
  ASSERT_TRUE(audio.hasDevice());
  // The same little script, played here and on a silent system.
  auto script = [](AudioFixture& f, std::vector<bool>& timeline) {
    AudioSource* source = f.MakeSource(ToneClip(0.5));
    source->pitch = 1.5f;
    for (int frame = 0; frame < 60; ++frame) {
      if (frame == 0 || frame == 30) source->Play();
      if (frame == 35) AudioListener::SetPause(true);
      if (frame == 45) AudioListener::SetPause(false);
      f.engine.Tick(0.02f);
      timeline.push_back(source->isPlaying());
    }
  };
  std::vector<bool> withDevice, silent;
  script(*this, withDevice);
  {
    struct Silent : AudioFixture {
      void TestBody() override {}
    } other;
    script(other, silent);
  }
  EXPECT_EQ(withDevice, silent);
  EXPECT_NE(std::count(withDevice.begin(), withDevice.end(), false), 0) << "the clip ended somewhere";
}

}  // namespace
