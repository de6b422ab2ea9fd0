#pragma once
// SeparatorAttribute: marks a field so that the field listing (--describe, level-design views)
// draws a heading with `title` above it, grouping the fields that follow. No effect in play.
//   f.Field("buses", &BusSelection::buses).With(SeparatorAttribute("Showroom"));

#include <string>

class FieldBuilder;
template <class T>
class Fields;

struct SeparatorAttribute {
  std::string title;

  SeparatorAttribute() = default;
  explicit SeparatorAttribute(std::string heading) : title(std::move(heading)) {}

  void ApplyTo(FieldBuilder& field) const;

  static void Describe(Fields<SeparatorAttribute>& f);
};
