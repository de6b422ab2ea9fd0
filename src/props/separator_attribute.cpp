/*
 * Passes the stored title to a field's builder as a separator, and exposes that title as a field
 * itself.
 */
#include "props/separator_attribute.h"

#include "platform/content/registry.h"

void SeparatorAttribute::ApplyTo(FieldBuilder& field) const { field.Separator(title); }

void SeparatorAttribute::Describe(Fields<SeparatorAttribute>& f) {
  f.Field("title", &SeparatorAttribute::title).Help("the heading; empty for a plain rule");
}
