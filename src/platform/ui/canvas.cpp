#include "platform/ui/canvas.h"

#include "platform/content/registry.h"
#include "platform/core/enabled_list.h"

Canvas::~Canvas() { EnabledList<Canvas>::Leave(this); }

void Canvas::OnEnable() { EnabledList<Canvas>::Join(this); }

void Canvas::OnDisable() { EnabledList<Canvas>::Leave(this); }

std::vector<Canvas*> Canvas::Enabled() {
  std::vector<Canvas*> out;
  for (Canvas* c : EnabledList<Canvas>::All())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

void Canvas::Describe(Fields<Canvas>& f) {
  f.Field("sortingOrder", &Canvas::sortingOrder).Help("higher draws on top and takes pointers first");
}
