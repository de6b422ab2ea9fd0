#pragma once
// Tanker: marks a trailer the tow hook can take (its coupling trigger is tagged "Tanker") and
// names the trailer's body.

#include "platform/core/ref.h"
#include "platform/core/script.h"

class Rigidbody;
template <class T>
class Fields;

class Tanker : public Script {
 public:
  /// The trailer's body: the first rigid body on the marker's object or its parents.
  Ref<Rigidbody> tankerBody;

  void Awake() override;

  static void Describe(Fields<Tanker>& f);
};
