/*
 * Checks the bike's settings, then makes the sound sources, smoke copies and rigidbody limits that
 * the rest of the class relies on. Start() calls CheckSettings() first, because it finds `rigid`
 * and proves both wheel colliders are set; the later steps use these without testing them again.
 * Only a completed Start() sets `ready_`, so Running() stays false and Update() does nothing on a
 * bike that failed the check. After set-up, a hard collision adds a short-lived sound source, and
 * disabling the bike cancels a gear change under way. Describe() lists the fields under their
 * names.
 */
#include "player/brintak_ki_bike.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/content/instantiate.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace {

// A collision at a relative speed above this (m/s) is a crash.
constexpr float kBikeCrashSpeed = 10;
// The bike never spins faster than this (rad/s), so a bump cannot flip it.
constexpr float kBikeMostSpin = 2;

}  // namespace

// The upper bound passed is the size itself, so this counts on Range leaving it out: three clips
// give index 0, 1 or 2. An empty list has no element to return, so the caller must test for that
// first, as OnCollisionEnter() does.
std::shared_ptr<AudioClip> BrintakKiBike::AnyOf(const std::vector<std::shared_ptr<AudioClip>>& clips) {
  return clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

void BrintakKiBike::Start() {
  if (!CheckSettings()) return;
  SoundsInitialize();
  if (WheelSlipPrefab) SmokeInit();
  // Physics may not roll the body about z; the sideways lean is only shown, by Lean() turning the
  // chassis model.
  rigid->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
  PlaceCenterOfMass();
  rigid->SetMaxAngularVelocity(kBikeMostSpin);
  // Keeps the configured steering lock, since SteerAngle itself is overwritten with the lock for
  // the current speed.
  defsteerAngle = SteerAngle;
  ready_ = true;
}

// Without its body or its wheels the bike cannot move at all; a missing torque curve only
// leaves that gear without drive. Each problem is named once, with the bike's path.
bool BrintakKiBike::CheckSettings() {
  const std::string who = "BrintakKiBike " + gameObject()->path() + ": ";
  rigid = GetComponent<Rigidbody>();
  // Collects the verdict instead of returning at the first problem, so a bike lacking both its
  // body and a wheel logs both.
  bool usable = true;
  if (!rigid) {
    Debug::LogError(who + "no Rigidbody on its object; the bike stays still");
    usable = false;
  }
  if (!FrontWheelCollider || !RearWheelCollider) {
    Debug::LogError(who + "FrontWheelCollider and RearWheelCollider must both be set; the bike stays still");
    usable = false;
  }
  // Repaired rather than refused: 0 becomes 1, which leaves gear 0 as the only gear. It must come
  // before the curve check, where a negative count cast to an unsigned size would turn into a huge
  // number.
  if (totalGears < 1) {
    Debug::LogError(who + "totalGears is " + std::to_string(totalGears) + "; it needs at least 1, so it drives in gear 0 only");
    totalGears = 1;
  }
  if (engineTorqueCurve.size() < static_cast<std::size_t>(totalGears))
    Debug::LogError(who + "engineTorqueCurve holds " + std::to_string(engineTorqueCurve.size()) + " curves for " +
                    std::to_string(totalGears) + " gears; a gear without a curve gets no drive torque");
  if (!COM) Debug::LogError(who + "COM is not set; the centre of mass stays where the colliders put it");
  return usable;
}

// The product is taken per axis: a COM at (0, -0.5, 0.2) under a scale of 2 gives (0, -1, 0.4).
// Lean() calls this again every frame, so moving COM or rescaling the bike during play takes
// effect. `rigid` must be set.
void BrintakKiBike::PlaceCenterOfMass() {
  if (COM) rigid->SetCenterOfMass(COM->localPosition() * transform()->localScale());
}

// The engine and skid loops start at once but at volume 0, so they are silent until their volume
// is raised. The start sound plays once at 0.7 and its object is then destroyed.
void BrintakKiBike::SoundsInitialize() {
  engineAudio = CreateAudioSource("engineSound", 5, 0, engineClip, true, true, false);
  skidAudio = CreateAudioSource("skidSound", 5, 0, skidClip, true, true, false);
  engineStartAudio = CreateAudioSource("engineStartSound", 5, 0.7f, engineStartClip, false, true, true);
}

AudioSource* BrintakKiBike::CreateAudioSource(const std::string& audioName, float minDistance, float volume,
                                              std::shared_ptr<AudioClip> audioClip, bool loop, bool playNow,
                                              bool destroyAfterFinished) {
  // Each sound gets its own object, so destroying a finished one-shot leaves the bike and its
  // other sounds alone.
  GameObject* holder = CreateGameObject(audioName);
  holder->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
  // Placed at the bike first, then parented with its world pose kept, so the sound travels with
  // the bike.
  holder->transform()->SetParent(transform(), true);
  auto* source = holder->AddComponent<AudioSource>();
  // Loops come back with the bike after a transformation; one-shots do not play again.
  source->playOnAwake = loop;
  source->minDistance = minDistance;
  source->volume = volume;
  source->clip = audioClip;
  source->loop = loop;
  source->spatialBlend = 1;
  if (playNow) source->Play();
  // A 1.5 s clip removes its object after 1.5 s, and a missing clip gives no delay. The returned
  // pointer is good only until then. A loop must pass false here, or it would be cut off after one
  // pass.
  if (destroyAfterFinished) Destroy(holder, audioClip ? audioClip->length() : 0.0f);
  return source;
}

// The two copies made here are the bike's own (a search of the scene by name would also find
// another bike's).
void BrintakKiBike::SmokeInit() {
  // The order here, front then rear, sets the order of WheelParticles.
  WheelCollider* wheels[] = {FrontWheelCollider.get(), RearWheelCollider.get()};
  WheelParticles.clear();
  for (WheelCollider* wheel : wheels) {
    GameObject* copy = Instantiate(WheelSlipPrefab, transform()->position(), transform()->rotation());
    if (!copy) continue;
    // Moved to the wheel before parenting, which keeps the world pose: the copy sits at the
    // wheel's centre with the bike's rotation and then follows the collider's object.
    copy->transform()->SetPosition(wheel->transform()->position());
    copy->transform()->SetParent(wheel->transform(), true);
    WheelParticles.emplace_back(copy);
  }
}

void BrintakKiBike::OnDisable() {
  // A transformation within the half second stops the gear change: the bike keeps the gear it
  // had and its throttle works when it comes back.
  StopAllCoroutines();
  // The stopped coroutine can no longer clear this flag itself.
  changingGear = false;
}

// The speed must exceed the limit: a relative velocity of (6, 0, 8) has length 10 and stays
// silent, while (6, 0, 9), about 10.8, sounds. The contact count is tested first because
// GetContact(0) needs a contact.
void BrintakKiBike::OnCollisionEnter(const Collision& collision) {
  if (collision.contactCount() == 0 || glm::length(collision.relativeVelocity) <= kBikeCrashSpeed || crashClips.empty())
    return;
  // Only the first contact is looked at. If the collider hit on this side sits on the parent
  // object, the blow did not land on the bike's own parts and makes no crash sound.
  const Collider* own = collision.GetContact(0).thisCollider;
  const Transform* parent = transform()->parent();
  if (own && parent && own->gameObject() == parent->gameObject()) return;
  // Every crash makes a new source, so a second one does not cut the first short; `crashAudio`
  // just points to the latest.
  crashAudio = CreateAudioSource("crashSound", 5, 1, AnyOf(crashClips), false, true, true);
}

void BrintakKiBike::Describe(Fields<BrintakKiBike>& f) {
  f.Field("FrontWheelCollider", &BrintakKiBike::FrontWheelCollider);
  f.Field("RearWheelCollider", &BrintakKiBike::RearWheelCollider);
  f.Field("FrontWheelTransform", &BrintakKiBike::FrontWheelTransform);
  f.Field("RearWheelTransform", &BrintakKiBike::RearWheelTransform);
  f.Field("Fender", &BrintakKiBike::Fender).Help("optional");
  f.Field("SteeringHandlebar", &BrintakKiBike::SteeringHandlebar).Help("optional");
  f.Field("COM", &BrintakKiBike::COM).Help("the centre of mass, scaled by the bike's local scale");
  f.Field("chassis", &BrintakKiBike::chassis);
  f.Field("gearShiftRate", &BrintakKiBike::gearShiftRate).Min(0).Help("engine rpm per wheel rpm");
  f.Field("gearSpeed", &BrintakKiBike::gearSpeed).Unit("km/h").Help("one downshift threshold per gear");
  f.Field("totalGears", &BrintakKiBike::totalGears).Range(1, 32);
  f.Field("chassisVerticalLean", &BrintakKiBike::chassisVerticalLean);
  f.Field("chassisHorizontalLean", &BrintakKiBike::chassisHorizontalLean);
  f.Field("engineTorqueCurve", &BrintakKiBike::engineTorqueCurve).Help("one curve per gear over km/h");
  f.Field("EngineTorque", &BrintakKiBike::EngineTorque).Min(0);
  f.Field("MaxEngineRPM", &BrintakKiBike::MaxEngineRPM).Min(0).Unit("rpm");
  f.Field("MinEngineRPM", &BrintakKiBike::MinEngineRPM).Min(0).Unit("rpm");
  f.Field("SteerAngle", &BrintakKiBike::SteerAngle).Range(0, 90).Unit("deg");
  f.Field("highSpeedSteerAngle", &BrintakKiBike::highSpeedSteerAngle).Range(0, 90).Unit("deg");
  f.Field("highSpeedSteerAngleAtSpeed", &BrintakKiBike::highSpeedSteerAngleAtSpeed).Min(0).Unit("km/h");
  f.Field("maxSpeed", &BrintakKiBike::maxSpeed).Min(0).Unit("km/h");
  f.Field("Brake", &BrintakKiBike::Brake).Min(0);
  f.Field("engineStartClip", &BrintakKiBike::engineStartClip);
  f.Field("engineClip", &BrintakKiBike::engineClip);
  f.Field("skidClip", &BrintakKiBike::skidClip);
  f.Field("crashClips", &BrintakKiBike::crashClips);
  f.Field("gearShiftingClips", &BrintakKiBike::gearShiftingClips);
  f.Field("WheelSlipPrefab", &BrintakKiBike::WheelSlipPrefab).Help("optional");
  f.Field("slipEmissionRate", &BrintakKiBike::slipEmissionRate).Min(0).Help("particles per second per unit of slip");
  f.Field("crashed", &BrintakKiBike::crashed);
  // From here on come values the bike works out while running, so they are shown but not set.
  f.ReadOnly("Speed", &BrintakKiBike::Speed).Unit("km/h");
  f.ReadOnly("EngineRPM", &BrintakKiBike::EngineRPM).Unit("rpm");
  f.ReadOnly("currentGear", &BrintakKiBike::currentGear);
  // A method rather than a stored field: with totalGears at 6 it reads 5.
  f.ReadOnly("_totalGears", &BrintakKiBike::_totalGears);
  f.ReadOnly("changingGear", &BrintakKiBike::changingGear);
  f.ReadOnly("motorInput", &BrintakKiBike::motorInput);
  f.ReadOnly("steerInput", &BrintakKiBike::steerInput);
  f.ReadOnly("reversing", &BrintakKiBike::reversing);
  f.ReadOnly("brakingNow", &BrintakKiBike::brakingNow);
  f.ReadOnly("defsteerAngle", &BrintakKiBike::defsteerAngle).Unit("deg");
  f.ReadOnly("verticalLean", &BrintakKiBike::verticalLean).Unit("deg");
  f.ReadOnly("horizontalLean", &BrintakKiBike::horizontalLean).Unit("deg");
  f.ReadOnly("RotationValue1", &BrintakKiBike::RotationValue1).Unit("deg");
  f.ReadOnly("RotationValue2", &BrintakKiBike::RotationValue2).Unit("deg");
}
