// Play state over frame time, the same with and without a sound device.

#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "platform/core/enabled_list.h"
#include "platform/time/time.h"

namespace {

class AudioPlayState : public AudioFixture {};

// The heard time is the clip's length divided by pitch, so 2 seconds at pitch 0.5 are heard for 4.
struct LengthCase {
  double clipSeconds;
  float pitch;
  double heardSeconds;  // real seconds until it ends
};

TEST_F(AudioPlayState, AClipPlaysForItsLengthOverPitch) {
  const LengthCase cases[] = {
      {.clipSeconds = 2, .pitch = 1, .heardSeconds = 2},
      {.clipSeconds = 2, .pitch = 2, .heardSeconds = 1},
      {.clipSeconds = 2, .pitch = 0.5f, .heardSeconds = 4},
      {.clipSeconds = 0.3, .pitch = 1, .heardSeconds = 0.3},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clipSeconds << " s at pitch " << c.pitch);
    AudioSource* source = MakeSource(ToneClip(c.clipSeconds));
    source->pitch = c.pitch;
    source->Play();
    // Stops two frames of 0.02 s before the end, so the checks fall on both sides of the moment
    // the clip finishes.
    RunFor(c.heardSeconds - 0.04);
    EXPECT_TRUE(source->isPlaying());
    // time() is the position inside the clip, not the time heard: at pitch 2, after 0.96 real
    // seconds, it reads 1.92. Once the clip ends it goes back to 0.
    EXPECT_NEAR(source->time(), (c.heardSeconds - 0.04) * c.pitch, 1e-3);
    RunFor(0.04);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
  }
}

TEST_F(AudioPlayState, SoundFollowsRealFrameTimeNotTheTimeScale) {
  AudioSource* source = MakeSource(ToneClip(2));
  source->Play();
  Time::SetTimeScale(0);  // the game is paused, the sound is not
  RunFor(1.0);
  EXPECT_NEAR(source->time(), 1.0, 1e-3);
  Time::SetTimeScale(3);
  // Brings the clip to 1.98 of its 2 seconds. If sound followed the time scale of 3, it would have
  // ended long before.
  RunFor(0.98);
  EXPECT_TRUE(source->isPlaying());
  RunFor(0.02);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioPlayState, ALoopWrapsAndKeepsPlaying) {
  AudioSource* source = MakeSource(ToneClip(2));
  source->loop = true;
  source->Play();
  RunFor(5.0, 0.1f);
  EXPECT_TRUE(source->isPlaying());
  // 5 seconds into a 2 second loop is two full passes and 1 second of the third.
  EXPECT_NEAR(source->time(), 1.0, 1e-3);
  source->loop = false;  // the current pass is the last
  // Clearing loop does not cut the sound off. The pass goes on from 1.0 to 1.9, and the next 0.2 s
  // carry it over the end.
  RunFor(0.9, 0.1f);
  EXPECT_TRUE(source->isPlaying());
  RunFor(0.2, 0.1f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioPlayState, PlayAgainRestartsFromTheBeginning) {
  AudioSource* source = MakeSource(ToneClip(2));
  source->Play();
  RunFor(1.5);
  source->Play();
  EXPECT_EQ(source->time(), 0.0f);
  // Without the restart only 0.5 s would have been left, so still playing after 1.9 s proves that
  // the clip began anew.
  RunFor(1.9);
  EXPECT_TRUE(source->isPlaying());
  RunFor(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioPlayState, PauseHoldsAndUnPauseGoesOn) {
  AudioSource* source = MakeSource(ToneClip(2));
  source->Play();
  RunFor(0.5);
  source->Pause();
  // Pausing the source itself makes isPlaying() false, whereas a listener pause leaves it true.
  EXPECT_FALSE(source->isPlaying());
  RunFor(3.0);
  EXPECT_NEAR(source->time(), 0.5, 1e-3);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // The 3 seconds spent paused do not count: 0.5 + 1.4 = 1.9 is still inside the clip, and 0.1
  // more ends it.
  RunFor(1.4);
  EXPECT_TRUE(source->isPlaying());
  RunFor(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioPlayState, TheListenerPauseHoldsEverySourceButThoseThatIgnoreIt) {
  AudioSource* music = MakeSource(ToneClip(2), "Music");
  AudioSource* menu = MakeSource(ToneClip(2), "MenuClick");
  menu->ignoreListenerPause = true;
  music->Play();
  menu->Play();
  RunFor(0.5);
  AudioListener::SetPause(true);
  RunFor(1.0);
  EXPECT_TRUE(music->isPlaying()) << "held, not stopped";
  EXPECT_NEAR(music->time(), 0.5, 1e-3);
  // The menu sound ran through the pause, 0.5 + 1.0 = 1.5, while the music stayed at 0.5. The
  // music then needs another 1.5 s, checked as 1.48 and 0.02.
  EXPECT_NEAR(menu->time(), 1.5, 1e-3);
  AudioListener::SetPause(false);
  RunFor(1.48);
  EXPECT_TRUE(music->isPlaying());
  RunFor(0.02);
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioPlayState, OneShotsLayerOverTheClipAndEndOnTheirOwn) {
  AudioSource* source = MakeSource(ToneClip(2));
  source->loop = true;
  source->Play();
  source->PlayOneShot(ToneClip(0.5, "shot"), 0.5f);
  RunFor(0.2);
  source->PlayOneShot(ToneClip(0.5, "shot"));
  EXPECT_EQ(source->oneShotCount(), 2u);
  // The first shot ends at 0.5 s. The second began at 0.2 s and lasts until 0.7 s, so the count
  // falls one at a time while the loop plays on.
  RunFor(0.3);
  EXPECT_EQ(source->oneShotCount(), 1u);
  RunFor(0.2);
  EXPECT_EQ(source->oneShotCount(), 0u);
  EXPECT_TRUE(source->isPlaying());

  // A one-shot is not the clip: a source with only one-shots is not "playing".
  AudioSource* quiet = MakeSource(ToneClip(2), "Quiet");
  quiet->PlayOneShot(ToneClip(0.5));
  EXPECT_FALSE(quiet->isPlaying());
  // Stop ends one-shots too, even when the source's own clip was never started.
  quiet->Stop();
  EXPECT_EQ(quiet->oneShotCount(), 0u);
}

TEST_F(AudioPlayState, AssigningAnotherClipStopsTheOnePlaying) {
  auto walk = ToneClip(1, "walk");
  AudioSource* source = MakeSource(walk);
  source->loop = true;
  source->Play();
  RunFor(0.3);
  source->clip = walk;  // the same clip again changes nothing
  RunFor(0.1);
  EXPECT_TRUE(source->isPlaying());
  source->clip = ToneClip(1, "fly");
  // No frame passes between the assignment and this check, so the change must show at once and not
  // at the next tick.
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioPlayState, PlayOnAwakeStartsTheSourceEachTimeItIsEnabled) {
  GameObject* object = CreateGameObject("Footsteps");
  // The object is inactive while the component is added, so the clip is in place before the source
  // is first enabled. MakeSource would not do here, as it turns playOnAwake off.
  object->SetActive(false);
  auto* source = object->AddComponent<AudioSource>();
  source->clip = ToneClip(1);
  EXPECT_FALSE(source->isPlaying());
  object->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  RunFor(0.5);
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  // Enabling again starts the clip from the beginning and does not resume at 0.5 s.
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioPlayState, DisabledDeactivatedOrDestroyedSourcesStopAndLeave) {
  AudioSource* disabled = MakeSource(ToneClip(2), "A");
  AudioSource* deactivated = MakeSource(ToneClip(2), "B");
  AudioSource* destroyed = MakeSource(ToneClip(2), "C");
  for (AudioSource* s : {disabled, deactivated, destroyed}) s->Play();
  // The list is shared by all sources, so the count also shows that no other source is enabled at
  // this point.
  EXPECT_EQ(EnabledList<AudioSource>::All().size(), 3u);

  disabled->SetEnabled(false);
  deactivated->gameObject()->SetActive(false);
  Destroy(destroyed->gameObject());
  // Destroy takes effect at the end of a frame, so one tick is needed. After it the destroyed
  // pointer must not be used, which is why only the other two are asked below.
  engine.Tick(0.02f);
  EXPECT_FALSE(disabled->isPlaying());
  EXPECT_FALSE(deactivated->isPlaying());
  EXPECT_TRUE(EnabledList<AudioSource>::All().empty());

  // Played while disabled: nothing starts, and time does not run for it.
  disabled->Play();
  EXPECT_FALSE(disabled->isPlaying());
}

TEST_F(AudioPlayState, PlayClipAtPointMakesATemporaryObjectThatGoesWhenTheSoundEnds) {
  AudioSource::PlayClipAtPoint(ToneClip(0.5, "blast"), {4, 0, 9}, 0.8f);
  GameObject* temporary = GameObject::Find("One shot audio");
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(temporary->transform()->position(), Vector3(4, 0, 9));
  auto* source = temporary->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  // A blend of 1 makes the sound fully positional, so the point it was given matters.
  EXPECT_EQ(source->spatialBlend, 1.0f);
  EXPECT_FLOAT_EQ(source->volume, 0.8f);

  RunFor(0.48);
  EXPECT_NE(GameObject::Find("One shot audio"), nullptr);
  // The 0.5 s sound ends within these two frames, from 0.48 to 0.52 s, and the object has to be
  // gone by then too.
  RunFor(0.04);
  EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

TEST_F(AudioPlayState, WithoutAnAudioSystemNothingMovesOn) {
  // Play changes the source's state by itself, but the position only moves when the AudioSystem
  // ticks. After twice the clip's length the source therefore still reports playing at 0.
  engine.RemoveSystem(audio);
  AudioSource* source = MakeSource(ToneClip(0.5));
  source->Play();
  RunFor(1.0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

}  // namespace
