#pragma once
// Tanker: marks a trailer the tow hook can take (its coupling trigger is tagged "Tanker") and
// names the trailer's body. A level's tanker that stands waiting (waitsForHook) tells the player's
// tow hook so when it comes out with the level, and the hook asks the player to hook it.

#include "platform/core/ref.h"
#include "platform/core/script.h"

class Rigidbody;
template <class T>
class Fields;

class Tanker : public Script {
 public:
  /// The trailer's body: the first rigid body on the marker's object or its parents.
  Ref<Rigidbody> tankerBody;
  /// Setting: the tanker stands waiting to be hooked; the player's hook counts as detached from
  /// the moment the tanker is active.
  bool waitsForHook = false;

  void Awake() override;
  void OnEnable() override;

  static void Describe(Fields<Tanker>& f);
};
