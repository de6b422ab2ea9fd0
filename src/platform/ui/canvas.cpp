#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/content/registry.h"
#include "platform/core/ref.h"

namespace {
// Canvases join while active and enabled; a Ref drops one that went without leaving.
std::vector<Ref<Canvas>>& Joined() {
  // Never torn down: components may still leave while the program's statics end (an engine
  // kept in a static goes after this list was made).
  static auto& canvases = *new std::vector<Ref<Canvas>>();
  return canvases;
}
}  // namespace

void Canvas::OnEnable() {
  auto& joined = Joined();
  if (std::find(joined.begin(), joined.end(), this) == joined.end()) joined.emplace_back(this);
}

void Canvas::OnDisable() { std::erase_if(Joined(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; }); }

std::vector<Canvas*> Canvas::Enabled() {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& c : Joined())
    if (c && c->isActiveAndEnabled()) out.push_back(c.get());
  return out;
}

void Canvas::Describe(Fields<Canvas>& f) {
  f.Field("sortingOrder", &Canvas::sortingOrder).Help("higher draws on top and takes pointers first");
}
