#pragma once
// ChangeStateBool: a state behaviour of the shooter's controllers. Entering its state writes the
// bool parameter `stateName` = `state`; with resetOnExit, leaving the state flips its own
// `state`, so successive entries write true, false, true, ...

#include <string>

#include "platform/anim/state_machine_behaviour.h"

namespace MTP {

class ChangeStateBool : public StateMachineBehaviour {
 public:
  std::string stateName;
  bool state = false;
  bool resetOnExit = false;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layerIndex) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layerIndex) override;

  static void Describe(Fields<ChangeStateBool>& f);
};

}  // namespace MTP
