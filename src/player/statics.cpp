/*
 * Turns the index of the "Ragdoll" layer into a one-bit mask.
 */
#include "player/statics.h"

LayerMask Statics::bodyLayer() {
  const int layer = Layers::NameToLayer("Ragdoll");
  // A negative index must not reach the shift; index 3 would give 1u << 3, which is 8.
  return layer < 0 ? LayerMask::None() : LayerMask{1u << layer};
}
