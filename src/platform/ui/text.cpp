/*
 * Names the text widget's fields for the registry, after those inherited from Graphic.
 */
#include "platform/ui/text.h"

#include "platform/content/registry.h"

void Text::Describe(Fields<Text>& f) {
  f.Inherit<Graphic>();
  f.Field("text", &Text::text);
  f.Field("fontSize", &Text::fontSize).Range(1, 1000).Unit("reference px");
  f.Field("alignment", &Text::alignment);
  f.Field("font", &Text::font);
}
