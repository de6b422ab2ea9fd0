#pragma once
// Graphic: the part shared by everything the UI draws (images, texts): a colour and whether
// the element catches pointers. A disabled graphic is neither drawn nor hit.

#include "platform/core/component.h"
#include "platform/math/types.h"

template <class T>
class Fields;

class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  /// False lets pointers pass through this element to what lies below.
  bool raycastTarget = true;

  static void Describe(Fields<Graphic>& f);
};
