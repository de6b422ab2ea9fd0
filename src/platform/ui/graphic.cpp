/*
 * Describes the colour and pointer settings that derived graphics inherit.
 */
#include "platform/ui/graphic.h"

#include "platform/content/registry.h"

void Graphic::Describe(Fields<Graphic>& f) {
  f.Field("color", &Graphic::color);
  f.Field("raycastTarget", &Graphic::raycastTarget).Help("false: pointers pass through");
}
