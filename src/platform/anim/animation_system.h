#pragma once
// AnimationSystem: advances every active and enabled Animator once per frame, after Update
// (frame step 5, after navigation agents). The app makes one and adds it to the engine:
//   AnimationSystem animation;  engine.AddSystem(animation);

#include "platform/app/engine.h"

class AnimationSystem final : public EngineSystem {
 public:
  /// After navigation (priority 10), so agents have moved their objects before animators read them.
  int priority() const override { return 20; }
  void AfterUpdate(float dt) override;
};
