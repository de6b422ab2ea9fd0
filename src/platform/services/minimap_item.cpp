#include "platform/services/minimap_item.h"

#include <algorithm>

#include "platform/content/registry.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace {
std::vector<Ref<MinimapItem>>& Joined() {
  // Never torn down: components may still leave while the program's statics end (an engine
  // kept in a static goes after this list was made).
  static auto& items = *new std::vector<Ref<MinimapItem>>();
  return items;
}
}  // namespace

void MinimapItem::OnEnable() {
  // One that died and was switched off before its marker ended has nothing left to show.
  if (dead_) {
    Destroy(this);
    return;
  }
  auto& joined = Joined();
  if (std::find(joined.begin(), joined.end(), this) == joined.end()) joined.emplace_back(this);
}

void MinimapItem::OnDisable() { Leave(); }

void MinimapItem::Leave() { std::erase_if(Joined(), [this](const Ref<MinimapItem>& i) { return !i || i.get() == this; }); }

void MinimapItem::DestroyItem(bool immediate) {
  if (dead_ && !immediate) return;
  if (immediate || deathMarkerSeconds <= 0 || !isActiveAndEnabled()) {
    Leave();
    Destroy(this);
    return;
  }
  dead_ = true;
  deathPosition_ = transform()->position();
  Invoke(&MinimapItem::EndMarker, deathMarkerSeconds);
}

void MinimapItem::EndMarker() {
  Leave();
  Destroy(this);
}

Vector3 MinimapItem::mapPosition() const { return dead_ ? deathPosition_ : transform()->position(); }

std::vector<MinimapItem*> MinimapItem::Registered() {
  std::vector<MinimapItem*> out;
  for (const Ref<MinimapItem>& i : Joined())
    if (i && i->isActiveAndEnabled()) out.push_back(i.get());
  return out;
}

void MinimapItem::Describe(Fields<MinimapItem>& f) {
  f.Field("icon", &MinimapItem::icon);
  f.Field("color", &MinimapItem::color);
  f.Field("size", &MinimapItem::size).Min(0).Unit("reference px");
  f.Field("deathIcon", &MinimapItem::deathIcon);
  f.Field("deathColor", &MinimapItem::deathColor);
  f.Field("deathMarkerSeconds", &MinimapItem::deathMarkerSeconds).Min(0).Unit("s");
  f.Method("DestroyItem", &MinimapItem::DestroyItem);
}
