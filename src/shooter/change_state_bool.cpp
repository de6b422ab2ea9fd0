/*
 * Writes one animator bool on entry and can invert the value to write on exit. The inversion is
 * kept in this object, so the first entry writes the configured value.
 */
#include "shooter/change_state_bool.h"

#include "platform/anim/animator.h"

namespace MTP {

void ChangeStateBool::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  animator.SetBool(stateName, state);
}

void ChangeStateBool::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
  if (resetOnExit) state = !state;
}

void ChangeStateBool::Describe(Fields<ChangeStateBool>& f) {
  f.Field("stateName", &ChangeStateBool::stateName);
  f.Field("state", &ChangeStateBool::state);
  f.Field("resetOnExit", &ChangeStateBool::resetOnExit);
}

}  // namespace MTP
