/*
 * Keeps an item in the shared list that the minimap draws, from being enabled until it is disabled
 * or destroyed. A delayed DestroyItem leaves it listed as dead, with its position frozen, until
 * EndMarker removes it.
 */
#include "platform/services/minimap_item.h"

#include "platform/content/registry.h"
#include "platform/core/enabled_list.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

MinimapItem::~MinimapItem() { Leave(); }

void MinimapItem::OnEnable() {
  // One that died and was switched off before its marker ended has nothing left to show.
  if (dead_) {
    Destroy(this);
    return;
  }
  EnabledList<MinimapItem>::Join(this);
}

void MinimapItem::OnDisable() { Leave(); }

void MinimapItem::Leave() { EnabledList<MinimapItem>::Leave(this); }

void MinimapItem::DestroyItem(bool immediate) {
  // A repeated call must not restart the marker's time; an immediate one still cuts it short.
  if (dead_ && !immediate) return;
  // With no marker time, or with the item inactive or disabled, there is no marker to wait for.
  if (immediate || deathMarkerSeconds <= 0 || !isActiveAndEnabled()) {
    Leave();
    Destroy(this);
    return;
  }
  dead_ = true;
  // Saved once, so the marker stays put if the object moves on.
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
  for (MinimapItem* i : EnabledList<MinimapItem>::All())
    if (i->isActiveAndEnabled()) out.push_back(i);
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
