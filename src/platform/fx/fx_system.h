#pragma once
// FxSystem: steps every enabled particle system after Update, on game time (so effects stand
// still while the game is paused), under the active scene's gravity.
//   FxSystem effects;
//   engine.AddSystem(effects);   // must outlive the engine or be removed first

#include "platform/app/engine.h"

class FxSystem final : public EngineSystem {
 public:
  FxSystem() = default;
  int priority() const override { return 50; }
  void AfterUpdate(float dt) override;
};
