#pragma once
// BrintakKiBike: the player's motorbike form on two wheel colliders (the front steers, the rear
// drives). On top of the wheel physics it keeps an automatic gearbox with a torque curve per gear
// and a half-second shift that cuts the throttle, engine revolutions from the wheels' speed, a
// steering lock that narrows with speed, a drag brake when the throttle is released, a slow
// reverse, wheel models that follow the ground, a chassis that pitches and leans, wheel-slip
// smoke in proportion to the slip, and engine, skid, gear-shift and crash sounds made at run
// time as child sound sources. Speeds are km/h, wheel speeds rpm, angles degrees.
//
// Where the steps live: brintak_ki_bike.cpp (set-up, sound sources, wheel-slip effects, crash
// sound, fields), bike_drive.cpp (every physics step: input, engine, brakes, gearbox, skid
// sound and slip smoke), bike_visuals.cpp (every frame: wheel alignment, then lean).

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_curve.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/prefab.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/core/transform.h"

class AudioSource;
class Rigidbody;
class WheelCollider;
template <class T>
class Fields;

class BrintakKiBike : public Script {
 public:
  // --- settings ---
  Ref<WheelCollider> FrontWheelCollider;
  Ref<WheelCollider> RearWheelCollider;
  /// The visible wheel models.
  Ref<Transform> FrontWheelTransform;
  Ref<Transform> RearWheelTransform;
  /// Front mudguard and handlebar models; optional.
  Ref<Transform> Fender;
  Ref<Transform> SteeringHandlebar;
  /// Its local position, scaled by the bike's local scale, is the body's centre of mass.
  Ref<Transform> COM;
  /// The body model that pitches and leans.
  Ref<GameObject> chassis;
  /// Engine revolutions per wheel rpm.
  float gearShiftRate = 10;
  /// One speed threshold (km/h) per gear, for choosing the gear on a downshift.
  std::vector<float> gearSpeed;
  /// Gears are numbered 0 .. totalGears - 1.
  int totalGears = 6;
  float chassisVerticalLean = 4;
  float chassisHorizontalLean = 4;
  /// One curve per gear over speed (km/h), scaling EngineTorque; at least totalGears of them.
  std::vector<AnimationCurve> engineTorqueCurve;
  float EngineTorque = 1500;
  float MaxEngineRPM = 6000;
  float MinEngineRPM = 1000;
  /// The steering lock at rest; overwritten every physics step with the lock at this speed.
  float SteerAngle = 40;
  float highSpeedSteerAngle = 5;
  float highSpeedSteerAngleAtSpeed = 80;
  /// Above this speed (km/h) the rear wheel gets no drive torque.
  float maxSpeed = 180;
  /// Full brake torque.
  float Brake = 2500;
  std::shared_ptr<AudioClip> engineStartClip;
  std::shared_ptr<AudioClip> engineClip;
  std::shared_ptr<AudioClip> skidClip;
  /// One is picked at random per crash.
  std::vector<std::shared_ptr<AudioClip>> crashClips;
  /// One is picked at random per gear change; empty: silent changes.
  std::vector<std::shared_ptr<AudioClip>> gearShiftingClips;
  /// The wheel-slip effect, one copy per wheel; optional.
  std::shared_ptr<const Prefab> WheelSlipPrefab;
  /// Particles per second per unit of a wheel's slip above the skid thresholds.
  float slipEmissionRate = 60;
  /// When true the bike ignores input; nothing in the game sets it.
  bool crashed = false;

  // --- state ---
  Ref<Rigidbody> rigid;
  float Speed = 0;
  float EngineRPM = 0;
  int currentGear = 0;
  /// True while a gear change is under way (forward throttle reads 0, drive torque holds).
  bool changingGear = false;
  /// Throttle and brake (-1 .. 1), steering (-1 .. 1).
  float motorInput = 0;
  float steerInput = 0;
  /// Reverse held while the bike rolls backwards.
  bool reversing = false;
  /// The player brakes (drives the brake light).
  bool brakingNow = false;
  float defsteerAngle = 0;
  /// Chassis pitch and lean, degrees.
  float verticalLean = 0;
  float horizontalLean = 0;
  /// Spin of the front and rear wheel models, degrees.
  float RotationValue1 = 0;
  float RotationValue2 = 0;
  Ref<AudioSource> engineStartAudio;
  Ref<AudioSource> engineAudio;
  Ref<AudioSource> skidAudio;
  /// The last crash and gear-shift sources made.
  Ref<AudioSource> crashAudio;
  Ref<AudioSource> gearShiftingSound;
  /// The wheel-slip effect copies: 0 front, 1 rear.
  std::vector<Ref<GameObject>> WheelParticles;

  /// The number of the top gear.
  int _totalGears() const { return totalGears - 1; }

  /// A child object named `audioName` with a fully positional sound source; destroyed after the
  /// clip's length when `destroyAfterFinished`.
  AudioSource* CreateAudioSource(const std::string& audioName, float minDistance, float volume,
                                 std::shared_ptr<AudioClip> audioClip, bool loop, bool playNow,
                                 bool destroyAfterFinished);
  /// Sets changingGear for half a second, then takes `gear`. The first part runs at once.
  Routine ChangingGear(int gear);

  // The steps of set-up and of every physics step, in their order.
  void SoundsInitialize();
  void SmokeInit();
  void Inputs();
  void Engine();
  void Braking();
  void ShiftGears();
  void SkidAudio();
  // Every frame.
  void WheelAlign();
  void Lean();

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& collision) override;

  static void Describe(Fields<BrintakKiBike>& f);

 private:
  /// The settings the bike cannot run without are there (checked once at set-up).
  bool ready_ = false;

  /// A uniformly chosen element of a non-empty list.
  static std::shared_ptr<AudioClip> AnyOf(const std::vector<std::shared_ptr<AudioClip>>& clips);
  bool CheckSettings();
  /// Set up, and the body and wheels are still there.
  bool Running() const { return ready_ && rigid && FrontWheelCollider && RearWheelCollider; }
  void PlaceCenterOfMass();
  void AlignWheel(WheelCollider& wheel, Transform& model, float& spin, bool front);
  void EmitWheelSlip();
};
