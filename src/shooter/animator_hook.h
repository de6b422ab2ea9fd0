#pragma once
// AnimatorHook: added to a shooter character at Init. In the animator's root-motion pass it
// keeps the aim pivot on the right shoulder, turned toward the aim point (and applies no root
// motion); in the IK pass it blends the look-at, hand and foot weights and sets the goals: both
// hands on targets hanging from the aim pivot, feet planted while standing. Tick() runs the
// procedural recoil of the right hand from the gun's curves.

#include <memory>

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/core/transform.h"

class Animator;
template <class T>
class Fields;

namespace MTP {

class StatesManager;
struct RunTimeWeapons;

class AnimatorHook : public Script {
 public:
  Ref<Animator> anim;
  Ref<StatesManager> states;
  std::shared_ptr<RunTimeWeapons> curWeapon;
  float m_h_weight = 0;
  float o_h_weight = 0;
  float l_weight = 0;
  float b_weight = 0;
  float f_weight = 0;
  Ref<Transform> rh_target;
  Ref<Transform> lh_target;
  Ref<Transform> shoulder;
  Ref<Transform> aimPivot;
  Ref<Transform> l_foot;
  Ref<Transform> r_foot;
  bool disable_o_hand = false;
  bool disable_m_hand = false;
  float recoilT = 0;
  Vector3 offsetPosition{0.0f};
  Vector3 offsetRotation{0.0f};
  Vector3 basePosition{0.0f};
  Vector3 baseRotation{0.0f};
  bool recoilInit = false;

  /// Binds to the character: makes "Aim Pivot" and "Right Hand Target", finds the bones.
  void Init(StatesManager* st);
  /// Hangs the gun's hand targets on the aim pivot.
  void EquipWeapon(const std::shared_ptr<RunTimeWeapons>& rw);
  /// Starts a recoil unless one runs.
  void RecoilAnim();
  /// One recoil step (the player's driver calls it every frame).
  void Tick();

  void OnAnimatorMove() override;
  void OnAnimatorIK(int layer) override;

  static void Describe(Fields<AnimatorHook>& f);

 private:
  void UpdateWeights();
  void FootIK(const Ref<Transform>& foot, int goal);
};

}  // namespace MTP
