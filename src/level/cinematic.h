#pragma once
// Cinematic: places the intro cut-scene's camera rig at the current level's viewpoint and
// starts the intro animation. Its skip button ends the cut-scene early.

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/core/transform.h"

template <class T>
class Fields;

class Cinematic : public Script {
 public:
  /// One viewpoint per level; level n uses index n-1.
  std::vector<Ref<Transform>> camCivilianPoints;
  /// The cut-scene rig moved to the viewpoint.
  Ref<Transform> points;
  /// Plays the intro state "IntroScene".
  Ref<Animator> cinamaticCameraAnimator;
  /// Set by the skip button.
  bool skip = false;

  void Start() override;
  /// Ends the intro cut-scene: play begins at the next frame, as if its time had run out.
  void Skip();

  static void Describe(Fields<Cinematic>& f);
};
