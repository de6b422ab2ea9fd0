// The motorbike's sounds and smoke: the start sound fades and goes with its clip, the engine
// sound idles at its floor, a crash sounds only above 10 m/s, a skid sounds and the wheel that
// slides smokes in proportion to its slip, stopping once it grips.

#include <cmath>

#include "bike_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"

namespace {

using BikeSounds = BikeTest;

TEST_F(BikeSounds, TheStartSoundFadesAndGoesWithItsClipWhileTheEngineIdles) {
  SpawnBike();
  ASSERT_TRUE(bike->engineStartAudio);
  const float length = bike->engineStartClip->length();
  EXPECT_TRUE(bike->engineStartAudio->isPlaying());
  EXPECT_TRUE(bike->engineAudio->isPlaying() && bike->engineAudio->loop);
  Tick(50);
  EXPECT_NEAR(bike->engineStartAudio->volume, 0.7f - 1.0f / 5, 0.01f);
  Tick(static_cast<int>(std::ceil(length / kFrame)));
  EXPECT_FALSE(bike->engineStartAudio);
  EXPECT_EQ(ChildrenNamed("engineStartSound"), 0);
  EXPECT_NEAR(bike->engineAudio->volume, 0.35f, 0.01f);
  EXPECT_NEAR(bike->engineAudio->pitch, 1 + (1000 - 1000 / 1.5f) / 7000, 0.01f);
}

// One collision record per case, as the physics hands it over.
TEST_F(BikeSounds, ACrashSoundsOnlyAboveTenMetresPerSecond) {
  struct Case {
    const char* name;
    float speed;
    bool withContact;
    bool ownColliderOnParent;
    bool clips;
    int sounds;
  };
  const Case cases[] = {
      {"exactly 10 is no crash", 10, true, false, true, 0},
      {"just above 10 is", 10.01f, true, false, true, 1},
      {"no contact point, no sound", 30, false, false, true, 0},
      {"no clips, no sound", 30, true, false, false, 0},
      {"a collider of the player root is not the bike's", 30, true, true, true, 0},
  };
  SettledBike();
  auto* frame = bike->gameObject()->FindChild("Frame")->GetComponent<BoxCollider>();
  auto* rootCollider = player->AddComponent<BoxCollider>();
  const auto clips = bike->crashClips;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bike->crashClips = c.clips ? clips : decltype(clips){};
    Collision hit;
    hit.relativeVelocity = {0, 0, -c.speed};
    if (c.withContact) hit.contacts.push_back({.thisCollider = c.ownColliderOnParent ? rootCollider : frame});
    bike->OnCollisionEnter(hit);
    EXPECT_EQ(ChildrenNamed("crashSound"), c.sounds);
    Tick(150);  // the longest crash clip has ended and its source is gone
    EXPECT_EQ(ChildrenNamed("crashSound"), 0);
  }
}

TEST_F(BikeSounds, RidingIntoAWallSoundsACrash) {
  GameObject* wall = Make("Wall");
  wall->transform()->SetPosition({0, 1, 40});
  wall->AddComponent<BoxCollider>()->SetSize({10, 2, 1});
  SettledBike();
  RideUntil(1, 0, [&] { return ChildrenNamed("crashSound") > 0 || bike->transform()->position().z > 40; });
  EXPECT_EQ(ChildrenNamed("crashSound"), 1);
  EXPECT_TRUE(bike->crashAudio && bike->crashAudio->isPlaying());
}

// A hard turn slides the front tyre past its grip: the skid sounds and the front smokes at
// (slip - 0.25) x slipEmissionRate; riding straight again the smoke stops and the skid fades.
TEST_F(BikeSounds, ASlidingTyreSkidsAndSmokesInProportionAndStopsWhenItGrips) {
  SettledBike();
  ParticleSystem* front = bike->WheelParticles[0]->GetComponent<ParticleSystem>();
  ParticleSystem* rear = bike->WheelParticles[1]->GetComponent<ParticleSystem>();
  RideUntil(1, 0, [&] { return bike->Speed > 45; });
  EXPECT_EQ(front->particleCount(), 0u);
  Ride(0.3f, 1, 50);
  WheelHit hit;
  ASSERT_TRUE(Front().GetGroundHit(hit));
  ASSERT_GT(std::abs(hit.sidewaysSlip), 0.3f);
  EXPECT_NEAR(front->emission.rateOverTime, (std::abs(hit.sidewaysSlip) - 0.25f) * bike->slipEmissionRate, 0.5f);
  EXPECT_GT(front->particleCount(), 0u);
  EXPECT_EQ(rear->emission.rateOverTime, 0.0f) << "the rear follows without sliding past its grip";
  const float skid = bike->skidAudio->volume;
  EXPECT_NEAR(skid, std::abs(hit.sidewaysSlip) + (std::abs(hit.forwardSlip) + std::abs(Rear().forwardSlip())) * 0.25f,
              0.02f);

  Ride(0.3f, 0, 10);
  EXPECT_EQ(front->emission.rateOverTime, 0.0f);
  EXPECT_LT(bike->skidAudio->volume, skid);
  Ride(0.3f, 0, 60);  // longer than a smoke puff lives
  EXPECT_EQ(front->particleCount(), 0u);
  EXPECT_EQ(bike->skidAudio->volume, 0.0f);
}

}  // namespace
