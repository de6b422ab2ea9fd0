#pragma once
// EffectRepeater: restarts every particle system of its object and below (stop, then play, as a
// gun or the effects manager does) after `delay` seconds of game time and then every `interval`
// seconds, so a one-shot effect can be watched over and over: a test street, a designer trying
// out a prefab. On the instance of an effect prefab in a scene:
//   {"name": "Blast", "prefab": "prefabs/fx/explosion.json"} under
//   {"name": "Repeat", "components": [{"type": "EffectRepeater", "interval": 2.5}], "children": [...]}

#include "platform/core/script.h"

template <class T>
class Fields;

class EffectRepeater : public Script {
 public:
  /// Seconds before the first restart and between restarts (>= 0.05).
  float delay = 0;
  float interval = 2;

  /// Restarts the effects now.
  void Replay();

  static void Describe(Fields<EffectRepeater>& f);
  void OnEnable() override;
  void OnDisable() override;
};
