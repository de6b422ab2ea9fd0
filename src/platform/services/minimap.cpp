/*
 * Turns the registered minimap items into blips placed inside the widget's screen rectangle.
 * Enabling and disabling move a map in and out of the shared list that Enabled hands out. blips
 * stores nothing between calls: it reads the target, the rectangle and the items afresh, so a
 * blip's item pointer is good only while that item lives.
 */
#include "platform/services/minimap.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/content/registry.h"
#include "platform/core/enabled_list.h"
#include "platform/core/game_object.h"
#include "platform/services/minimap_item.h"
#include "platform/ui/rect_transform.h"

Minimap::~Minimap() { EnabledList<Minimap>::Leave(this); }

const std::vector<Minimap*>& Minimap::Enabled() { return EnabledList<Minimap>::All(); }

void Minimap::OnEnable() { EnabledList<Minimap>::Join(this); }
void Minimap::OnDisable() { EnabledList<Minimap>::Leave(this); }

UiRect Minimap::rect() const { return ScreenRectOf(*gameObject()); }

std::vector<MinimapBlip> Minimap::blips() const {
  std::vector<MinimapBlip> out;
  const Transform* centre = target.get();
  // A range of 0 would divide by zero below, so it gives an empty list, as a missing target does.
  if (!centre || range <= 0) return out;
  const UiRect area = rect();
  const Vector2 middle = area.center();
  // The shorter side sets the radius: a 200 by 100 area with range 25 gives radius 50 and 2 pixels
  // per unit.
  const float radius = 0.5f * std::min(area.size.x, area.size.y);
  const float pixelsPerUnit = radius / range;

  // The map's axes on the ground: the target's heading when the map turns with it.
  Vector2 right{1, 0};
  Vector2 up{0, 1};
  if (rotateWithTarget) {
    const Vector3 forward = centre->forward();
    const Vector2 heading{forward.x, forward.z};
    // A target looking straight up or down has no ground heading to normalise, so the map keeps z
    // up.
    if (glm::length(heading) > 1e-5f) {
      up = glm::normalize(heading);
      // A quarter turn clockwise from up: heading (1, 0) gives right (0, -1).
      right = {up.y, -up.x};
    }
  }

  out.push_back({MinimapBlip::Kind::Target, nullptr, middle, targetSize, targetColor, targetIcon, false});
  const Vector3 origin = centre->position();
  for (const MinimapItem* item : MinimapItem::Registered()) {
    const Vector3 offset3 = item->mapPosition() - origin;
    const Vector2 ground{offset3.x, offset3.z};
    Vector2 onMap{glm::dot(ground, right), glm::dot(ground, up)};
    const float distance = glm::length(onMap);
    bool onEdge = false;
    if (distance > range) {
      if (!clampToEdge) continue;
      // Shortens the offset but keeps its direction: 40 units at range 25 is scaled by 0.625 to
      // 25.
      onMap *= range / distance;
      onEdge = true;
    }
    MinimapBlip blip;
    blip.kind = item->dead() ? MinimapBlip::Kind::DeathMarker : MinimapBlip::Kind::Item;
    blip.item = item;
    blip.position = middle + onMap * pixelsPerUnit;
    blip.size = item->size;
    blip.color = item->dead() ? item->deathColor : item->color;
    blip.icon = item->dead() ? item->deathIcon : item->icon;
    blip.onEdge = onEdge;
    out.push_back(std::move(blip));
  }
  return out;
}

void Minimap::Describe(Fields<Minimap>& f) {
  f.Field("target", &Minimap::target);
  f.Field("range", &Minimap::range).Min(0.01).Unit("scene units");
  f.Field("rotateWithTarget", &Minimap::rotateWithTarget);
  f.Field("clampToEdge", &Minimap::clampToEdge);
  f.Field("targetIcon", &Minimap::targetIcon);
  f.Field("targetColor", &Minimap::targetColor);
  f.Field("targetSize", &Minimap::targetSize).Min(0).Unit("reference px");
}
